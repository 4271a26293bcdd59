/*
 * Lays out records with RecordPrinter on a RecordingPage, which notes each text, picture and page
 * change with its cell, so that layouts can be compared without a printer. PackLines first
 * arranges the labels into lines for the page width and picture height, and Print then walks those
 * lines down the page. The printer carries its current line from one Print to the next, which is
 * why tests about page breaks send several records through one printer. The page is built from its
 * columns, lines, left column and the height of its picture in lines.
 */
#include <gtest/gtest.h>

#include "inventory/ElementKind.h"
#include "reports/RecordPrinter.h"
#include "tests/reports/RecordingPage.h"

namespace reports {
namespace {

using testing::Printed;
using testing::RecordingPage;
using Cell = std::pair<int, int>;

// The shop's inventory: three fields that share a line, a memo, and one more field.
std::vector<LabelEntry> ShopLabels() {
  // A width of 0 leaves the field to the width its label needs.
  return {MakeLabelEntry(inventory::ekText, "Name", 30), MakeLabelEntry(inventory::ekMoney, "Price", 10),
          MakeLabelEntry(inventory::ekDate, "Purchase Date", 0), MakeLabelEntry(inventory::ekMemo, "Notes", 0),
          MakeLabelEntry(inventory::ekQuantity, "Count", 5)};
}

ReportRecord Record(const std::vector<LabelEntry>& labels, int columns, std::optional<int> pictureLines,
                    std::vector<QString> values) {
  ReportRecord record;
  // Must get the same labels and page width as the printer and page, because the packed lines
  // refer to both. Values are matched to labels by position, so their order has to agree.
  record.lines = PackLines(labels, columns, pictureLines);
  record.values = std::move(values);
  // No value means no picture; the record then uses the full width even in a report with pictures.
  record.hasPicture = pictureLines.has_value();
  return record;
}

TEST(RecordPrinter, LabelsAboveValuesFromTheLeftColumnAndMemosBelowTheirLabel) {
  const auto labels = ShopLabels();
  RecordingPage page(96, 63, 3, 0);
  RecordPrinter printer(page, labels, false);
  ASSERT_TRUE(
      printer.Print(Record(labels, 96, std::nullopt, {"Lamp", "12.50", "03/14/2024", "Brass, from Lyon", "2"})));
  EXPECT_EQ(page.Find("Name"), Cell(3, 0));
  EXPECT_EQ(page.Find("Lamp"), Cell(3, 1));
  // A field takes its width and a gap of 2: Price starts 30 + 2 columns after Name, and Purchase
  // Date another 10 + 2 further on.
  EXPECT_EQ(page.Find("Price"), Cell(3 + 32, 0));
  EXPECT_EQ(page.Find("12.50"), Cell(35, 1));
  EXPECT_EQ(page.Find("Purchase Date"), Cell(3 + 32 + 12, 0));
  // The memo starts a new line three lines down: label, text, then two more.
  EXPECT_EQ(page.Find("Notes"), Cell(3, 3));
  EXPECT_EQ(page.Find("Brass, from Lyon"), Cell(3, 4));
  EXPECT_EQ(page.Find("Count"), Cell(3, 7));
  EXPECT_EQ(page.Find("2"), Cell(3, 8));
  // A line of fields takes three lines, for label, value and a blank. Fields 3, memo 4 and Count 3
  // add up to 10.
  EXPECT_EQ(printer.Line(), 10);
  EXPECT_EQ(page.Count(Printed::kPicture), 0);
  EXPECT_EQ(page.Count(Printed::kNewPage), 0);
}

TEST(RecordPrinter, ThePictureSitsAtTheRightAndTheNextRecordStartsBelowIt) {
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekText, "Name", 30)};
  RecordingPage page(96, 63, 3, 7);
  RecordPrinter printer(page, labels, true);
  ASSERT_TRUE(printer.Print(Record(labels, 96, 7, {"Lamp"})));
  ASSERT_FALSE(page.printed.empty());
  // The picture goes first, before any text, in column 81, so that its 18 columns end at the right
  // edge of the 96.
  EXPECT_EQ(page.printed.front(), (Printed{Printed::kPicture, 3 + 96 - 18, 0, {}}));
  // One line of fields ends at line 3; the picture reaches line 7, so the next record starts at 9.
  EXPECT_EQ(printer.Line(), 9);
  ASSERT_TRUE(printer.Print(Record(labels, 96, 7, {"Chair"})));
  EXPECT_EQ(page.Find("Chair"), Cell(3, 10));
  // The second record makes three entries, picture, label and value, so its picture is the third
  // from the end.
  EXPECT_EQ(page.printed[page.printed.size() - 3], (Printed{Printed::kPicture, 81, 9, {}}));
}

TEST(RecordPrinter, MemosBesideAPictureWrapNarrowerThanWithout) {
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekMemo, "Notes", 0)};
  // 20 letters, a space and 70 letters fit in 96 columns but not in the 78 left by an 18-column
  // picture, and the space is the only place to break.
  const QString memo = QString(20, QLatin1Char('a')) + " " + QString(70, QLatin1Char('b'));  // 91 characters
  struct Case {
    bool includePictures;
    std::optional<int> pictureLines;
    int pieces;
  } cases[] = {
      {false, std::nullopt, 1},
      {true, 6, 2},             // 78 wide beside the picture
      {true, std::nullopt, 1},  // a record without a picture prints at full width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    RecordingPage page(96, 63, 0, c.pictureLines.value_or(0));
    RecordPrinter printer(page, labels, c.includePictures);
    ASSERT_TRUE(printer.Print(Record(labels, 96, c.pictureLines, {memo})));
    // The 1 is the label, which is recorded as text too.
    EXPECT_EQ(page.Count(Printed::kText), 1 + c.pieces);
    EXPECT_EQ(page.Count(Printed::kPicture), c.pictureLines ? 1 : 0);
  }
}

TEST(RecordPrinter, AnOverWideFieldIsWrappedLikeAMemo) {
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekText, "Description", 120),
                                       MakeLabelEntry(inventory::ekText, "Name", 10)};
  RecordingPage page(96, 63, 0, 0);
  RecordPrinter printer(page, labels, false);
  // 60 + 1 + 59 = 120 characters on a page of 96 columns, so the break falls at the space.
  const QString value = QString(60, QLatin1Char('x')) + " " + QString(59, QLatin1Char('y'));
  ASSERT_TRUE(printer.Print(Record(labels, 96, std::nullopt, {value, "Lamp"})));
  EXPECT_EQ(page.Find("Description"), Cell(0, 0));
  // The space stays at the end of the first piece, so the pieces put together give the whole value
  // again.
  EXPECT_EQ(page.Find(QString(60, QLatin1Char('x')) + " "), Cell(0, 1));
  EXPECT_EQ(page.Find(QString(59, QLatin1Char('y'))), Cell(0, 2));
  EXPECT_EQ(page.Find("Name"), Cell(0, 5));
}

TEST(RecordPrinter, ANewPageFollowsARecordThatLeftNoRoomForAnotherLikeIt) {
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekText, "Name", 30)};
  // A record of one line of fields and a 7-line picture; the page has 29 lines.
  RecordingPage page(96, 29, 0, 7);
  RecordPrinter printer(page, labels, true);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(printer.Print(Record(labels, 96, 7, {QString::number(i)})));
  // Records start at lines 0, 9 and 18; after the third the line is 27 > 29 - 3: a new page.
  EXPECT_EQ(page.Find("0"), Cell(0, 1));
  EXPECT_EQ(page.Find("1"), Cell(0, 10));
  EXPECT_EQ(page.Find("2"), Cell(0, 19));
  EXPECT_EQ(page.Count(Printed::kNewPage), 1);
  // The page is changed at the end of the third Print and not at the start of a fourth, so the
  // list ends with it and the line is back at 0.
  EXPECT_EQ(page.printed.back().kind, Printed::kNewPage);
  EXPECT_EQ(printer.Line(), 0);
}

TEST(RecordPrinter, APictureThatWouldPassThePageBottomStartsANewPage) {
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekText, "Name", 30)};
  // With 19 lines the first record ends at 9, which is not beyond 19 - 3, so no page change
  // follows it. The one seen below comes from the second record's picture.
  RecordingPage page(96, 19, 0, 7);
  RecordPrinter printer(page, labels, true);
  ASSERT_TRUE(printer.Print(Record(labels, 96, 7, {"first"})));   // line 9 after it
  ASSERT_TRUE(printer.Print(Record(labels, 96, 7, {"second"})));  // 9 + 7 = 16 > 19 - 4
  const std::vector<Printed> expectedTail{{Printed::kNewPage, 0, 0, {}},
                                          {Printed::kPicture, 78, 0, {}},
                                          {Printed::kText, 0, 0, "Name"},
                                          {Printed::kText, 0, 1, "second"}};
  ASSERT_GE(page.printed.size(), expectedTail.size());
  EXPECT_EQ(std::vector<Printed>(page.printed.end() - 4, page.printed.end()), expectedTail);
}

TEST(RecordPrinter, NothingIsPrintedBelowTheLastLineOfAPage) {
  // A memo of 30 lines on a 20-line page continues on the next page.
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekMemo, "Notes", 0)};
  QString memo;
  // Nine letters and a space fill the 10 columns exactly, so each group becomes one line. The
  // letters change from group to group, so neighbouring lines differ.
  for (int i = 0; i < 30; ++i) memo += QString(9, QLatin1Char('a' + i % 26)) + " ";
  RecordingPage page(10, 20, 0, 0);
  RecordPrinter printer(page, labels, false);
  ASSERT_TRUE(printer.Print(Record(labels, 10, std::nullopt, {memo})));
  int texts = 0;
  for (const Printed& p : page.printed) {
    if (p.kind != Printed::kText) continue;
    ++texts;
    EXPECT_LT(p.line, 20) << p.text.toStdString();
  }
  // The label and 30 pieces: none is lost or repeated where the page changes.
  EXPECT_EQ(texts, 31);
  EXPECT_GE(page.Count(Printed::kNewPage), 1);
}

TEST(RecordPrinter, AFailedPictureStopsTheRecord) {
  const std::vector<LabelEntry> labels{MakeLabelEntry(inventory::ekText, "Name", 30)};
  RecordingPage page(96, 63, 0, 6);
  page.pictureSucceeds = false;
  RecordPrinter printer(page, labels, true);
  // The picture is printed before the fields, so its failure ends the record before any text
  // reaches the page, and the caller learns of it from the false result.
  EXPECT_FALSE(printer.Print(Record(labels, 96, 6, {"Lamp"})));
  EXPECT_EQ(page.Count(Printed::kText), 0);
}

}  // namespace
}  // namespace reports
