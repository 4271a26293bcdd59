// A report of every record of an inventory printed into a PDF file: records per second, and the
// memory the report takes, measured as the growth of peak memory from a report ten times smaller
// (a report holds one record at a time, so it should hardly grow; the growth also counts the
// engine's caches of the larger table).
#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/BenchReport.h"
#include "platform/ScriptedMessageService.h"
#include "reports/InventoryReport.h"
#include "tests/reports/ReportInventory.h"

namespace {

const std::vector<reports::testing::DefinitionRow> kDefinition = {
    {inventory::ekText, "Name", 30, 1},         {inventory::ekMoney, "Price", 10, 2},
    {inventory::ekDate, "Purchase Date", 0, 3}, {inventory::ekQuantity, "Count", 4, 4},
    {inventory::ekMemo, "Notes", 0, 5},
};

// Adds records first..last.
void Fill(reports::testing::ReportInventory& shop, int first, int last) {
  rb::TrbffTable& inventory = shop.data.rbfftCurInventory;
  inventory.Open();
  inventory.SetUpdatesEnabled(false);
  for (int id = first; id <= last; ++id) {
    inventory.Append();
    inventory.FieldByName("ID").SetAsInteger(id);
    inventory.FieldByName("Name").SetAsString("Item number " + std::to_string(id));
    inventory.FieldByName("Price").SetAsCurrency(id * 1.25);
    inventory.FieldByName("PurchaseDate").SetAsString("2024-03-14");
    inventory.FieldByName("Count").SetAsInteger(id % 17);
    inventory.FieldByName("Notes").SetAsString(
        "Bought at the spring fair; the seller said it came from an old "
        "house by the river. Needs a little care before it is shown.");
    inventory.Post();
  }
  inventory.Close();
}

// Prints every record; the seconds it took.
double PrintAll(reports::testing::ReportInventory& shop) {
  platform::ScopedScriptedMessages messages;
  messages->QueuePrinter(QString::fromStdString(shop.root / "report.pdf"), 600);
  bench::Stopwatch watch;
  reports::TInventoryReport report(shop.data, false, nullptr);
  report.RunReport(nullptr);
  return watch.Seconds();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const int records = options.quick ? 1000 : 10000;

  // The program has one set of database objects, so the smaller report is of the same inventory
  // before it grows.
  reports::testing::ReportInventory shop;
  shop.Create(kDefinition);
  Fill(shop, 1, records / 10);
  PrintAll(shop);
  const int64_t before = bench::PeakMemoryKb();
  Fill(shop, records / 10 + 1, records);
  const double seconds = PrintAll(shop);
  const int64_t after = bench::PeakMemoryKb();

  bench::ReportFigure("report of " + std::to_string(records) + " records", records / seconds, "records/s");
  bench::ReportFigure(
      "peak memory growth from " + std::to_string(records / 10) + " to " + std::to_string(records) + " records",
      static_cast<double>(after - before) / 1024.0, "MB");
  bench::ReportFigure("peak memory", static_cast<double>(after) / 1024.0, "MB");
  return 0;
}
