// The record form on a large inventory (a text, a memo, a drop-down and a money element): saving
// one new record through the form's save path (the word index updated, the change durable),
// showing a record by its ID, and stepping Next through 1 000 records. Each as a median and a
// 99th percentile over many runs. 100 000 records; --quick 5 000; --large 1 000 000.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/Windows.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchReport.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryTextField.h"
#include "inventory/FormMode.h"
#include "tests/support/DesignBuilder.h"

namespace {

using namespace designer;
using namespace inventory;

constexpr const char* kInventory = "Bench";
// Twelve colours, used both as the drop-down's list and as the stored values, so each row holds a
// colour the element offers.
const std::vector<std::string> kColours = {"Red",  "Green", "Blue",  "Amber", "Black",  "White",
                                           "Grey", "Brown", "Ochre", "Teal",  "Violet", "Cream"};

// How much work one run does: the rows filled in beforehand, then the number of timed saves, shows
// by ID and Next steps.
struct Sizes {
  int records;
  int saves;
  int shows;
  int steps;
};

// Words of two or three syllables, drawn with a skew so that a few are common and most are rare,
// as in real descriptions.
class Words {
 public:
  // Builds 24 x 24 pairs of syllables, each kept bare and with three endings, which makes 2 304
  // entries. Their order matters, because Next favours the front of the list.
  explicit Words(uint32_t seed) : random_(seed) {
    const char* syllables[] = {"ka", "lo",  "mi",  "ter", "sa",  "vin", "ro", "pel", "da", "qua", "zor", "ni",
                               "be", "tor", "gal", "fu",  "shi", "mar", "ho", "len", "ca", "dri", "nu",  "pos"};
    for (const char* a : syllables)
      for (const char* b : syllables) {
        vocabulary_.push_back(std::string(a) + b);
        for (const char* c : {"n", "sk", "mo"}) vocabulary_.push_back(std::string(a) + b + c);
      }
  }
  // Cubing an even draw pushes it towards zero: u = 0.5 gives 0.125 x 2303, entry 287, so half of
  // all draws fall in the first eighth of the list. The index stays below the list's size because
  // u is below 1.
  std::string Next() {
    const double u = std::uniform_real_distribution<double>(0, 1)(random_);
    return vocabulary_[static_cast<size_t>(std::pow(u, 3) * static_cast<double>(vocabulary_.size() - 1))];
  }
  // Up to count words joined by spaces, stopping before the word that would pass limit. With limit
  // 40, a text of 36 letters takes no four-letter word, since the space makes it 41. The first
  // word is added whatever its length.
  std::string Phrase(int count, size_t limit) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      std::string word = Next();
      if (!text.empty() && text.size() + 1 + word.size() > limit) break;
      text += (text.empty() ? "" : " ") + word;
    }
    return text;
  }
  // Both ends are included.
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
  std::vector<std::string> vocabulary_;
};

// FillInventory and main reach these elements by the names given here, so a rename has to be made
// in all three places. Title's 40 is also the limit given to Phrase for titles.
DesignModel BenchDesign() {
  testsupport::DesignBuilder builder;
  std::vector<std::string> colours = kColours;
  builder.Add(ekText, "Title", 40, 16, 16, 340, 21)
      .Add(ekDropDown, "Colour", 15, 16, 62, 127, 22, colours)
      .Add(ekMoney, "Price", 9, 200, 62, 76, 21)
      .Add(ekMemo, "Notes", 0, 16, 108, 340, 89);
  return builder.Finish(290, 220);
}

// Both the type and the name must match; otherwise the run ends here, so callers need no null
// check. The form keeps ownership of the element.
template <class Element>
Element& Find(TfrmInventory& form, const char* name) {
  for (const auto& element : form.ElementList())
    if (auto* found = dynamic_cast<Element*>(element.get()); found && found->ElementName() == name) return *found;
  std::fprintf(stderr, "bench_records: no element %s\n", name);
  std::exit(1);
}

// Fills the inventory straight through the table, in transactions, without index updates; the
// index is made afterwards in one run.
void FillInventory(inventory::InventoryDatabase& data, int records, Words& words) {
  rb::TrbffTable& table = data.rbfftCurInventory;
  table.SetIndexName("ID");
  table.Open();
  table.SetUpdatesEnabled(false);
  constexpr int kPerTransaction = 5000;
  for (int id = 1; id <= records; ++id) {
    // Batches open at IDs 1, 5001, 10001 and so on, and close at 5000, 10000 and so on. The test
    // for the last ID below commits a final batch that is not full.
    if (id % kPerTransaction == 1) data.ffdbInventory.StartTransaction();
    table.Append();
    table.FieldByName("ID").SetAsInteger(id);
    table.FieldByName("Title").SetAsString(words.Phrase(words.Between(2, 5), 40));
    table.FieldByName("Colour").SetAsString(kColours[static_cast<size_t>(id) % kColours.size()]);
    // Prices run from 0.37 to 36 999.63 and start over at every 100 000th record, which gets 0.
    table.FieldByName("Price").SetAsCurrency((id % 100000) * 0.37);
    table.FieldByName("Notes").SetAsString(words.Phrase(words.Between(10, 25), 100000));
    table.Post();
    if (id % kPerTransaction == 0 || id == records) data.ffdbInventory.Commit();
  }
  // Switched back on before the table closes, because the timed saves need their index updates.
  table.SetUpdatesEnabled(true);
  table.Close();
}

// The nearest-rank percentile: the smallest value that at least this share of the runs does not
// exceed. For 200 values, 0.99 gives rank 198, index 197; for the 50 saves of a quick run it gives
// rank 50, the slowest one. The list is taken by value because it is sorted here, and it must not
// be empty.
double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void ReportTimes(const std::string& figure, const std::vector<double>& seconds) {
  std::vector<double> ms;
  for (double s : seconds) ms.push_back(s * 1000);
  bench::ReportFigure(figure + " median", Percentile(ms, 0.5), "ms");
  bench::ReportFigure(figure + " p99", Percentile(ms, 0.99), "ms");
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  bench::BenchProgram program(argc, argv, "records");

  // Quick is tested first, so it wins if both options are given.
  const Sizes sizes = options.quick   ? Sizes{5000, 50, 200, 1000}
                      : options.large ? Sizes{1000000, 200, 500, 1000}
                                      : Sizes{100000, 200, 500, 1000};
  const std::string label = " (" + std::to_string(sizes.records) + " records)";

  app::AppWindows& windows = program.Windows();
  inventory::InventoryDatabase& data = program.Data();
  TfrmInventory& form = windows.frmInventory();
  records::RecordController& recordForm = windows.RecordForm();

  if (!program.OpenNewInventory(kInventory, BenchDesign())) {
    std::fprintf(stderr, "bench_records: the inventory could not be made\n");
    return 1;
  }

  // The fixed seed repeats the same texts from run to run. The saves below go on drawing from this
  // same object.
  Words words(20240601);
  bench::Stopwatch clock;
  FillInventory(data, sizes.records, words);
  bench::ReportFigure("fill inventory" + label, clock.Seconds(), "s");
  clock.Restart();
  // The fill left the word index behind, so it is made before any timed save has to update it.
  recordForm.RebuildWordIndex();
  bench::ReportFigure("make word index" + label, clock.Seconds(), "s");

  // Saves through the form: values in the elements, then the Save button.
  auto& title = Find<TInventoryTextField>(form, "Title");
  auto& colour = Find<TInventoryComboBox>(form, "Colour");
  auto& price = Find<TInventoryMoneyField>(form, "Price");
  auto& notes = Find<TInventoryMemo>(form, "Notes");
  if (!recordForm.StartMode(mdAdd)) return 1;
  std::vector<double> saves;
  for (int i = 0; i < sizes.saves; ++i) {
    // The elements are filled before the clock restarts, so the figure covers the click on Save
    // alone.
    title.setText(QString::fromStdString(words.Phrase(4, 40)));
    colour.setEditText(QString::fromStdString(kColours[static_cast<size_t>(i) % kColours.size()]));
    price.setText("12.50");
    notes.setPlainText(QString::fromStdString(words.Phrase(20, 100000)));
    clock.Restart();
    form.SaveButton()->click();
    saves.push_back(clock.Seconds());
  }
  // The fill used IDs 1 to 100 000 and 200 saves take the next 200, so the form must now stand at
  // 100 201. A save that was refused leaves the number lower, and its time must not be reported.
  if (recordForm.CurrentRecordID() != sizes.records + sizes.saves + 1) {
    std::fprintf(stderr, "bench_records: the saves did not all arrive (next ID %d)\n", recordForm.CurrentRecordID());
    return 1;
  }
  ReportTimes("save new record" + label, saves);
  form.CancelButton()->click();

  // A generator of its own keeps the chosen IDs independent of how many words were drawn before.
  // They come from the filled range, so the records just saved are not among them.
  std::mt19937 random(7);
  std::vector<double> shows;
  for (int i = 0; i < sizes.shows; ++i) {
    const int id = std::uniform_int_distribution<int>(1, sizes.records)(random);
    clock.Restart();
    const bool shown = recordForm.ShowRecord(id, mdView);
    shows.push_back(clock.Seconds());
    if (!shown) return 1;
  }
  ReportTimes("show record by ID" + label, shows);

  std::vector<double> steps;
  // Going to the first record is left out of the timings.
  recordForm.ShowFirstRecord(mdView);
  for (int i = 0; i < sizes.steps; ++i) {
    clock.Restart();
    recordForm.ShowNextRecord(mdView);
    steps.push_back(clock.Seconds());
  }
  // From ID 1, 1 000 steps must end at ID 1 001. This relies on the IDs having no holes and on the
  // inventory holding more records than there are steps.
  if (recordForm.CurrentRecordID() != sizes.steps + 1) return 1;
  ReportTimes("step Next" + label, steps);
  bench::ReportFigure("peak memory" + label, static_cast<double>(bench::PeakMemoryKb()), "KB");

  return program.ExitStatus();
}
