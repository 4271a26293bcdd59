/*
 * Prints inventory reports from a small shop database to PDF files and reads back their text and
 * colours. A test first creates the tables, then adds records and pictures, and queues printers
 * and answers before the code that asks for them runs. Constructing a TInventoryReport already
 * reads the labels and asks for a printer, while RunReport does the printing. The Print functions
 * wrap both steps and leave the caller's pointer empty when they decide not to print. The list of
 * shown messages is checked throughout, so an unexpected message fails a test as much as a missing
 * one.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>

#include "platform/ScriptedMessageService.h"
#include "reports/InventoryReport.h"
#include "tests/reports/PdfPages.h"
#include "tests/reports/ReportInventory.h"
#include "tests/support/QtPrinters.h"

namespace reports {
namespace {

using inventory::ekButton;
using inventory::ekDate;
using inventory::ekDropDown;
using inventory::ekLabel;
using inventory::ekMemo;
using inventory::ekMoney;
using inventory::ekPicture;
using inventory::ekPictureMenu;
using inventory::ekQuantity;
using inventory::ekText;
using inventory::ekTime;
using testing::DefinitionRow;
using testing::PdfText;

constexpr int kDpi = 600;

// The shop: every kind of element with its label, a picture and the buttons.
const std::vector<DefinitionRow> kShop = {
    {ekLabel, "Name", 0, 1},     {ekText, "Name", 30, 1},          {ekLabel, "Price", 0, 2},
    {ekMoney, "Price", 10, 2},   {ekLabel, "Purchase Date", 0, 3}, {ekDate, "Purchase Date", 0, 3},
    {ekPicture, "Photo", 0, 4},  {ekPictureMenu, "Photo", 0, 4},   {ekTime, "Opened At", 0, 5},
    {ekQuantity, "Count", 4, 6}, {ekDropDown, "Room", 20, 7},      {ekMemo, "Notes", 0, 8},
    {ekButton, "Save", 0, 9},    {ekButton, "Cancel", 0, 10},
};

class InventoryReportTest : public ::testing::Test {
 protected:
  QString Pdf(const char* name) const { return QString::fromStdString(shop.root / name); }

  void AddShopRecord(int id, const std::string& name) {
    // Column names are the labels without their spaces, so "Purchase Date" is stored as
    // PurchaseDate. The time is stored as a moment on 1899-12-30, day zero of the date format, and
    // only its clock part is expected in print. The line break in the notes is there to be turned
    // into a space by the printing.
    shop.AddRecord(id, {{"Name", name},
                        {"Price", "12.5"},
                        {"PurchaseDate", "2024-03-14"},
                        {"OpenedAt", "1899-12-30 14:05:09"},
                        {"Count", "3"},
                        {"Room", "Cellar"},
                        {"Notes", "Bought at the fair.\r\nNeeds a new shade."}});
  }

  platform::ScopedScriptedMessages messages;
  testing::ReportInventory shop;
};

TEST_F(InventoryReportTest, TheLabelListHoldsTheDataElementsInDefinitionOrder) {
  shop.Create(kShop);
  TInventoryReport report(shop.data, false, nullptr);  // the dialog is cancelled: nothing printed
  std::vector<std::tuple<int, QString, int>> labels;
  // Tuples let type, name, width and order be compared in a single step.
  for (const LabelEntry& entry : report.Labels()) labels.emplace_back(entry.type, entry.name, entry.width);
  const std::vector<std::tuple<int, QString, int>> expected = {
      {ekText, "Name", 30},     {ekMoney, "Price", 10},   {ekDate, "Purchase Date", 15}, {ekTime, "Opened At", 12},
      {ekQuantity, "Count", 7}, {ekDropDown, "Room", 20}, {ekMemo, "Notes", 7}};
  // Of the 14 elements the labels, the picture, its menu and the buttons are left out, which
  // leaves 7. In this list a width is at least the label's length plus 2: "Purchase Date" has 13
  // characters and gets 15, and "Count" asks for 4 but gets 7.
  EXPECT_EQ(labels, expected);
  EXPECT_TRUE(messages->MessagesShown().empty());
  // The query is shared through shop.data, so the constructor has to leave it closed and
  // unprepared for its next user.
  EXPECT_FALSE(shop.data.ffqReport.Active());
  EXPECT_FALSE(shop.data.ffqReport.Prepared());
}

TEST_F(InventoryReportTest, AFailedLabelQueryLeavesTheListEmpty) {
  // No definition table at all.
  TInventoryReport report(shop.data, false, nullptr);
  // The constructor gets through the failed query with an empty list and a single message.
  EXPECT_TRUE(report.Labels().empty());
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Query Error Finding Labels."});
}

TEST_F(InventoryReportTest, PicturesAreAskedForOnlyWhenTheInventoryHasThem) {
  struct Case {
    bool hasPicture;
    // Without a value no question is expected, and so no answer is queued.
    std::optional<bool> answer;
    bool include;
  } cases[] = {{false, std::nullopt, false}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    // Questions add up from case to case; without clearing, index 0 below would be the question of
    // an earlier case.
    messages->Clear();
    if (c.answer) messages->QueueAnswer(*c.answer);
    EXPECT_EQ(TInventoryReport::AskIncludePictures(c.hasPicture), c.include);
    // Has to stop the test on a mismatch, because the next lines read element 0.
    ASSERT_EQ(messages->QuestionsAsked().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(messages->QuestionsAsked()[0].title, QStringLiteral("Are You Sure?"));
      EXPECT_EQ(messages->QuestionsAsked()[0].text,
                QStringLiteral("This Inventory includes a Picture.\nDo Wish to include the pictures in the report?"));
    }
  }
}

TEST_F(InventoryReportTest, AMissingInventoryTableIsReportedAndNothingPrinted) {
  // With false the definitions are created but the Inventory table is not, so the labels load and
  // the failure comes only in RunReport.
  shop.Create(kShop, false);
  messages->QueuePrinter(Pdf("missing.pdf"), kDpi);
  TInventoryReport report(shop.data, false, nullptr);
  report.RunReport(nullptr);
  // Two messages in this order: first the table that would not open, then the report that gave up
  // because of it.
  EXPECT_EQ(messages->MessagesShown(),
            (std::vector<QString>{"Error, Cannot open Inventory table.", "Error Opening Database for report"}));
  // A printer was accepted, so the absent file shows that the table is opened before printing
  // starts.
  EXPECT_FALSE(QFile::exists(Pdf("missing.pdf")));
}

TEST_F(InventoryReportTest, ValuesPrintByTheirKindAsTheyWereTyped) {
  shop.Create(kShop);
  AddShopRecord(1, "Café Müller – lamp");
  messages->QueuePrinter(Pdf("values.pdf"), kDpi);
  std::unique_ptr<TInventoryReport> report;
  // No answer is queued, which counts as a no. The printer queued above must survive this call,
  // since the confirmed one below uses it.
  PrintAllRecordsReport(shop.data, false, nullptr, report);  // not confirmed: nothing happens
  EXPECT_FALSE(report);
  EXPECT_EQ(
      messages->QuestionsAsked().back().text,
      QStringLiteral("You have requested to print a report\nlisting all records in this Inventory.  Are you sure?"));
  messages->QueueAnswer(true);
  PrintAllRecordsReport(shop.data, false, nullptr, report);
  ASSERT_TRUE(report);
  const QString text = PdfText(Pdf("values.pdf"));
  // The stored forms differ from the printed ones: 12.5 becomes 12.50, 2024-03-14 becomes
  // 03/14/2024, and the two lines of notes are joined by a space. The accents and the dash check
  // that text beyond ASCII reaches the page.
  for (const char* expected : {"Café Müller – lamp", "12.50", "03/14/2024", "Cellar", "Purchase Date", "Opened At",
                               "Bought at the fair. Needs a new shade."}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  }
  // Both clock styles are accepted. The word boundary keeps a wrong 12:05:09 from matching through
  // its last digits, as there is no boundary between 1 and 2.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b(2:05:09|14:05:09)"))));
  EXPECT_TRUE(messages->MessagesShown().empty());
  // The table is shared with the rest of the program's data, so the report has to close it again.
  EXPECT_FALSE(shop.data.rbfftCurInventory.Active());
}

// The order in which records' names appear in the printout.
std::vector<QString> NamesInOrder(const QString& text, const std::vector<QString>& names) {
  // Collects each hit with its position and sorts by position. A name found twice is listed twice,
  // so a record printed twice fails the comparison. Names must not occur inside labels, notes or
  // one another, because such hits count too.
  std::vector<std::pair<qsizetype, QString>> found;
  for (const QString& name : names) {
    // The search resumes one character after a hit; resuming at the hit itself would loop forever.
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) found.emplace_back(at, name);
  }
  std::sort(found.begin(), found.end());
  std::vector<QString> order;
  for (const auto& [at, name] : found) order.push_back(name);
  return order;
}

TEST_F(InventoryReportTest, AllRecordsPrintInIDOrder) {
  shop.Create(kShop);
  // Added as 3, 1, 2, so that ID order (Chair, Table, Lamp) differs both from the order of adding
  // and from the alphabet.
  AddShopRecord(3, "Lamp");
  AddShopRecord(1, "Chair");
  AddShopRecord(2, "Table");
  messages->QueuePrinter(Pdf("all.pdf"), kDpi);
  TInventoryReport report(shop.data, false, nullptr);
  report.RunReport(nullptr);
  EXPECT_EQ(NamesInOrder(PdfText(Pdf("all.pdf")), {"Chair", "Table", "Lamp"}),
            (std::vector<QString>{"Chair", "Table", "Lamp"}));
}

TEST_F(InventoryReportTest, AFoundSetPrintsInItsOwnOrderPassingOverRecordsThatHaveGone) {
  shop.Create(kShop);
  AddShopRecord(1, "Chair");
  AddShopRecord(2, "Table");
  AddShopRecord(3, "Lamp");
  // A found set is a table of record IDs. It gets its names and field definitions before
  // CreateTable, and exists before Open.
  ff::TffTable match;
  match.SetDatabaseName("dbInventory");
  match.SetSessionName("sInventory");
  match.SetTableName("Match");
  match.FieldDefs() = {{"ID", ff::ftInteger, 0, true, 0}};
  match.CreateTable();
  match.Open();
  // 99 belongs to no record and must be passed over without ending the run. 3 before 1 tells the
  // set's order from ID order, and 2 is missing, so Table must not print.
  for (int id : {3, 99, 1}) {
    match.Append();
    match.FieldByName("ID").SetAsInteger(id);
    match.Post();
  }
  messages->QueuePrinter(Pdf("found.pdf"), kDpi);
  std::unique_ptr<TInventoryReport> report;
  // No answer was queued and the records still print, so a found set needs no confirmation.
  PrintFoundReport(shop.data, match, false, nullptr, report);
  EXPECT_EQ(NamesInOrder(PdfText(Pdf("found.pdf")), {"Chair", "Table", "Lamp"}),
            (std::vector<QString>{"Lamp", "Chair"}));
}

TEST_F(InventoryReportTest, TheRecordFormPrintsItsOneRecordOrNothing) {
  shop.Create(kShop);
  AddShopRecord(1, "Chair");
  AddShopRecord(2, "Table");
  std::unique_ptr<TInventoryReport> report;
  // There is no record 7. The record is looked up before a report is made, so the pointer stays
  // empty.
  PrintRecordReport(shop.data, shop.recordQuery, 7, false, nullptr, report);
  EXPECT_FALSE(report);
  EXPECT_EQ(messages->Unanswered(), 0);  // no print dialog for a record that is not there

  messages->QueuePrinter(Pdf("one.pdf"), kDpi);
  PrintRecordReport(shop.data, shop.recordQuery, 2, false, nullptr, report);
  ASSERT_TRUE(report);
  // The caller's own query is given the SQL for the one ID and keeps it after printing.
  EXPECT_EQ(shop.recordQuery.SQLText(), "Select * From Inventory WHERE Inventory.ID = 2");
  EXPECT_EQ(NamesInOrder(PdfText(Pdf("one.pdf")), {"Chair", "Table"}), std::vector<QString>{"Table"});
}

TEST_F(InventoryReportTest, ACancelledPrintDialogPrintsNothing) {
  shop.Create(kShop);
  AddShopRecord(1, "Chair");
  TInventoryReport report(shop.data, false, nullptr);
  // Running after a cancelled dialog has to end silently and leave the table closed.
  report.RunReport(nullptr);
  EXPECT_TRUE(messages->MessagesShown().empty());
  EXPECT_FALSE(shop.data.rbfftCurInventory.Active());
}

// Pictures that note whether the busy cursor shows while the report asks for them.
class CursorWatchingPictures : public ReportPictures {
 public:
  // Returning no thumbnail means the record has no picture, which is an ordinary answer and not an
  // error.
  std::optional<std::string> FirstThumbnail(int32_t) override {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // One call without the wait cursor turns the flag false for good. The pointer is tested first
    // because Qt returns null when no override is set.
    busyEveryTime = busyEveryTime && cursor && cursor->shape() == Qt::WaitCursor;
    ++asked;
    return std::nullopt;
  }
  // Starts true and would stay so if nothing were asked, so it proves something only together with
  // the count.
  bool busyEveryTime = true;
  int asked = 0;
};

TEST_F(InventoryReportTest, TheBusyCursorShowsWhileRecordsPrint) {
  shop.Create(kShop);
  AddShopRecord(1, "Chair");
  AddShopRecord(2, "Table");
  CursorWatchingPictures pictures;
  messages->QueuePrinter(Pdf("busy.pdf"), kDpi);
  TInventoryReport report(shop.data, true, &pictures);
  report.RunReport(nullptr);
  // One request for each of the two records.
  EXPECT_EQ(pictures.asked, 2);
  EXPECT_TRUE(pictures.busyEveryTime);
  // The report must take back its override even when all went well, or the program would stay on
  // the busy cursor.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Records without pictures print at full width: nothing was shown about them.
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(InventoryReportTest, PicturesPrintAtTheRightAndLabelsAtTheLeft) {
  shop.Create(kShop);
  shop.CreateImages();
  AddShopRecord(1, "Chair");
  AddShopRecord(2, "Table");
  AddShopRecord(3, "Stool");  // no picture: full width, no picture
  // The colours lie far apart, so each picture can be found on the page by colour alone.
  shop.AddPicture(1, 1, {220, 30, 30});
  shop.AddPicture(1, 2, {30, 30, 220});  // only the first picture is printed
  shop.AddPicture(2, 1, {30, 160, 30});
  ImagesQueryPictures pictures(shop.imagesQuery);
  messages->QueuePrinter(Pdf("pictures.pdf"), kDpi);
  TInventoryReport report(shop.data, true, &pictures);
  report.RunReport(nullptr);
  EXPECT_TRUE(messages->MessagesShown().empty());
  // The query keeps the SQL of the last record asked for, number 3. Sorting by SecID is what puts
  // a record's first picture in the first row.
  EXPECT_EQ(shop.imagesQuery.SQLText(), "SELECT * FROM Images where Images.ID = 3 ORDER BY Images.ID, Images.SecID");

  const QImage page = testing::RenderPdfPage(Pdf("pictures.pdf"), 1, 100, QString::fromStdString(shop.root / "page"));
  ASSERT_FALSE(page.isNull());
  // Where each colour is on the page.
  auto boxOf = [&](auto matches) {
    QRect box;
    // Uniting with an empty rectangle gives the other one, so the first match starts the box, and
    // a colour that is absent leaves it empty.
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (matches(QColor(page.pixel(x, y)))) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect red = boxOf([](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; });
  const QRect green = boxOf([](QColor c) { return c.green() > 120 && c.red() < 90 && c.blue() < 90; });
  const QRect blue = boxOf([](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; });
  // Darkness alone would let the red picture in, as its qGray value is 95; the small gap demanded
  // between red and blue keeps it out. Only the left edge of this box is used, and the pictures at
  // the right do not move it.
  const QRect ink = boxOf([](QColor c) { return qGray(c.rgb()) < 100 && qAbs(c.red() - c.blue()) < 30; });
  ASSERT_FALSE(red.isEmpty());
  ASSERT_FALSE(green.isEmpty());
  EXPECT_TRUE(blue.isEmpty());
  const int width = page.width();
  // 18 columns are 1.5 inches: 150 pixels at 100 dpi, at the right of the text.
  for (const QRect& picture : {red, green}) {
    EXPECT_NEAR(picture.width(), 150, 3);
    EXPECT_NEAR(picture.height(), 100, 3);
    EXPECT_GT(picture.left(), width / 2);
    // 600 pixels at 100 dpi are 6 inches, or 72 columns, between the start of the text and the
    // picture.
    EXPECT_GT(picture.left(), ink.left() + 600);
  }
  EXPECT_NEAR(red.left(), green.left(), 1);
  // Pictures of successive records follow each other down the page and do not overlap.
  EXPECT_LT(red.bottom(), green.top());
  // The labels and values start at the left edge of the text, well left of the pictures.
  EXPECT_LT(ink.left(), width / 8);
  const QString text = PdfText(Pdf("pictures.pdf"));
  EXPECT_EQ(NamesInOrder(text, {"Chair", "Table", "Stool"}), (std::vector<QString>{"Chair", "Table", "Stool"}));
}

// A small landscape as a record's thumbnail: sky, sun and hill in the colours given.
imaging::RgbImage Landscape(QColor sky, QColor hill) {
  // At 174 x 116 it fills 18 columns by exactly six lines in print. RGB888 holds red, green and
  // blue in one byte each, the layout in which rows are copied below.
  QImage image(174, 116, QImage::Format_RGB888);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, 0, 116);
  gradient.setColorAt(0, sky.darker(130));
  gradient.setColorAt(1, sky.lighter(150));
  painter.fillRect(image.rect(), gradient);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(250, 210, 60));
  painter.drawEllipse(QPointF(130, 30), 16, 16);
  painter.setBrush(hill);
  // The ellipse runs past the sides and the bottom, so only its top shows, as a hill.
  painter.drawEllipse(QRectF(-40, 70, 260, 120));
  // Painting is ended before the pixels are read.
  painter.end();
  imaging::RgbImage picture;
  picture.Allocate(174, 116);
  // Copied row by row because QImage pads its lines to a multiple of four bytes: 174 * 3 = 522 are
  // used of 524. One copy of the whole block would slant the picture.
  for (int y = 0; y < 116; ++y) std::memcpy(picture.Row(y), image.constScanLine(y), 174 * 3);
  return picture;
}

// A report as a person would print it, left in the folder QUILLERY_SCREENSHOT_DIR names (the build
// folder's screenshots/ when run by CTest) for people to look at: report.pdf and report-page1.png.
TEST_F(InventoryReportTest, ASampleReportWithPictures) {
  // Null when the variable is not set; the files then go to the test's own folder.
  const char* keep = std::getenv("QUILLERY_SCREENSHOT_DIR");
  const QString folder = keep ? QString::fromUtf8(keep) : QString::fromStdString(shop.root.Path());
  const QString pdf = folder + "/report.pdf";
  // A file from an earlier run would otherwise satisfy the checks below even if nothing was
  // printed.
  QFile::remove(pdf);
  shop.Create(kShop);
  shop.CreateImages();
  const char* notes[] = {
      "Bought at the spring fair in Lyon from a dealer in old lamps.\r\nThe shade is original; the cord was "
      "replaced in 2019 and the switch works. Keep away from damp: the brass spots easily, and polish only "
      "with a dry cloth.",
      "Oak, four legs, one repaired.",
      "",
      "Inherited from my grandmother. Mirror glass slightly foxed at the corners.",
      "A set of six; one cup chipped.",
  };
  const char* names[] = {"Brass lamp", "Café table", "Étagère", "Hall mirror", "Porcelain cups"};
  const QColor skies[] = {QColor(70, 130, 200), QColor(200, 120, 60), QColor(90, 90, 160), QColor(60, 160, 170),
                          QColor(150, 80, 150)};
  for (int i = 0; i < 5; ++i) {
    // With i from 0 to 4 the prices run from 12.5 to 40.5 and the dates from 2023-03-10 to
    // 2023-07-14. The strings are put together from single digits, so more records would need
    // another way to build months, days and minutes.
    shop.AddRecord(i + 1, {{"Name", names[i]},
                           {"Price", std::to_string(12 + 7 * i) + ".5"},
                           {"PurchaseDate", "2023-0" + std::to_string(i + 3) + "-1" + std::to_string(i)},
                           {"OpenedAt", "1899-12-30 09:3" + std::to_string(i) + ":00"},
                           {"Count", std::to_string(i + 1)},
                           {"Room", i % 2 ? "Cellar" : "Living room"},
                           {"Notes", notes[i]}});
    // The third record has neither picture nor notes, so the sample also shows a record at full
    // width with an empty memo.
    if (i != 2) shop.AddPicture(i + 1, 1, Landscape(skies[i], QColor(60, 140 + 10 * i, 70)));
  }
  ImagesQueryPictures pictures(shop.imagesQuery);
  messages->QueuePrinter(pdf, kDpi);
  std::unique_ptr<TInventoryReport> report;
  // Answers are used up in the order queued, and the confirmation comes before the question about
  // pictures.
  messages->QueueAnswer(true);  // every record
  messages->QueueAnswer(true);  // with pictures
  PrintAllRecordsReport(shop.data, true, &pictures, report);
  ASSERT_TRUE(report);
  EXPECT_TRUE(messages->MessagesShown().empty());
  const QImage page = testing::RenderPdfPage(pdf, 1, 100, folder + "/report-page1");
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Étagère")));
}

}  // namespace
}  // namespace reports
