/*
 * Checks how report fields are measured, packed into lines and wrapped, using plain values and no
 * page or database. Labels turns short rows into entries through MakeLabelEntry, PackLines groups
 * them into lines, and EntriesOf reduces those lines to entry indexes that can be compared with a
 * literal. The later tests cover the text side: JoinMemoLines flattens a memo and WrapText cuts it
 * into pieces. The packing tests rest on the label widths, so a change in MakeLabelEntry can move
 * fields in them too.
 */
#include <gtest/gtest.h>

#include "inventory/ElementKind.h"
#include "reports/ReportLayout.h"

namespace reports {
namespace {

using inventory::ekDate;
using inventory::ekDropDown;
using inventory::ekMemo;
using inventory::ekMoney;
using inventory::ekQuantity;
using inventory::ekText;
using inventory::ekTime;

// In each row the expected width is the larger of a base width and the name's length plus 2. The
// base is the given length, or 12 for a date or time: Count with length 3 gives 5 + 2 = 7.
TEST(ReportLayout, LabelWidthsComeFromTheKindTheLengthAndTheName) {
  struct Case {
    int type;
    const char* name;
    int length;
    int width;
  } cases[] = {
      {ekText, "Name", 30, 30},
      {ekMoney, "Price", 10, 10},
      {ekDate, "Purchase Date", 0, 15},     // 13 characters do not fit the 12 of a date
      {ekDate, "Date of Purchase", 0, 18},  // 16 + 2, not 12
      {ekDate, "Bought", 0, 12},
      {ekTime, "At", 0, 12},
      {ekQuantity, "Count", 3, 7},  // the name decides when the length is smaller
      {ekDropDown, "Room", 20, 20},
      {ekMemo, "Notes", 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LabelEntry entry = MakeLabelEntry(c.type, QString::fromUtf8(c.name), c.length);
    EXPECT_EQ(entry.type, c.type);
    EXPECT_EQ(entry.name, QString::fromUtf8(c.name));
    EXPECT_EQ(entry.width, c.width);
  }
}

// The position of a row in the list is the index that ReportLine::entries refers to, so the order
// of the rows matters.
std::vector<LabelEntry> Labels(std::initializer_list<std::tuple<int, const char*, int>> rows) {
  std::vector<LabelEntry> labels;
  for (const auto& [type, name, length] : rows) labels.push_back(MakeLabelEntry(type, name, length));
  return labels;
}

// Leaves out the wrapped flag, so tests that care about it check it separately.
std::vector<std::vector<int>> EntriesOf(const std::vector<ReportLine>& lines) {
  std::vector<std::vector<int>> entries;
  for (const ReportLine& line : lines) entries.push_back(line.entries);
  return entries;
}

// A field counts with its width plus a gap of 2, so Name takes 32. The second line holds Room and
// Count, 42 + 9 = 51.
TEST(ReportLayout, FieldsShareALineWhileTheRunningWidthStaysBelowTheColumns) {
  // 32 + 12 + 17 = 61 < 96; Serial (20) would make 83, still below; Room (40) would make 125.
  const auto labels = Labels({{ekText, "Name", 30},
                              {ekMoney, "Price", 10},
                              {ekDate, "Purchase Date", 0},
                              {ekText, "Serial", 20},
                              {ekDropDown, "Room", 40},
                              {ekQuantity, "Count", 5}});
  const auto lines = PackLines(labels, 96, std::nullopt);
  EXPECT_EQ(EntriesOf(lines), (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5}}));
  for (const ReportLine& line : lines) EXPECT_FALSE(line.wrapped);
}

// Name and Price would share a line by width, 32 + 12 = 44, but the memo between them keeps them
// apart. Only the memo lines are wrapped.
TEST(ReportLayout, AMemoTakesALineOfItsOwnAndTheNextFieldStartsANewLine) {
  const auto labels = Labels({{ekText, "Name", 30}, {ekMemo, "Notes", 0}, {ekMoney, "Price", 10}, {ekMemo, "More", 0}});
  const auto lines = PackLines(labels, 96, std::nullopt);
  ASSERT_EQ(EntriesOf(lines), (std::vector<std::vector<int>>{{0}, {1}, {2}, {3}}));
  EXPECT_FALSE(lines[0].wrapped);
  EXPECT_TRUE(lines[1].wrapped);
  EXPECT_FALSE(lines[2].wrapped);
  EXPECT_TRUE(lines[3].wrapped);
}

TEST(ReportLayout, LinesBesideAPictureAreNarrowedWhileTheyFitItsHeight) {
  // Fields of 28 columns (30 with the gap): 3 fit the full 96, 2 fit the 78 beside the picture.
  std::vector<LabelEntry> labels;
  // The names are at most 3 characters, so the length of 28 decides each width. Beside the picture
  // two fields make 60, and a third would make 90, past 78.
  for (int i = 0; i < 11; ++i) labels.push_back(MakeLabelEntry(ekText, QStringLiteral("F%1").arg(i), 28));
  struct Case {
    std::optional<int> pictureLines;
    std::vector<std::vector<int>> expected;
  } cases[] = {
      // 7 / 3 = 2: lines 0, 1 and 2 are built beside the picture, the fourth at full width.
      {7, {{0, 1}, {2, 3}, {4, 5}, {6, 7, 8}, {9, 10}}},
      // 2 / 3 = 0: only the first line is beside the picture.
      {2, {{0, 1}, {2, 3, 4}, {5, 6, 7}, {8, 9, 10}}},
      // A record without a picture prints at full width from its first line.
      {std::nullopt, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictureLines.value_or(-1));
    EXPECT_EQ(EntriesOf(PackLines(labels, 96, c.pictureLines)), c.expected);
  }
}

// Beside the picture the limit is 78: 80 + 2 = 82 is too wide, while 75 + 2 = 77 still fits. Name
// needs 12 more and never fits behind the wide field, so there are two lines in every case.
TEST(ReportLayout, AFieldTooWideForTheLineTakesALineOfItsOwnWrapped) {
  struct Case {
    int length;
    std::optional<int> pictureLines;
    bool wrapped;
  } cases[] = {
      {94, std::nullopt, true},   // 96 is not below 96
      {93, std::nullopt, false},  // 95 fits
      {80, 6, true},              // fits the page but not beside the picture
      {75, 6, false},
      {200, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const auto labels = Labels({{ekText, "Wide", c.length}, {ekText, "Name", 10}});
    const auto lines = PackLines(labels, 96, c.pictureLines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].entries, std::vector<int>{0});
    EXPECT_EQ(lines[0].wrapped, c.wrapped);
    EXPECT_EQ(lines[1].entries, std::vector<int>{1});
  }
}

// Name needs 32 and Price 12, both over the 10 columns, and the memo is wrapped anyway. Each entry
// must still get its own line rather than be dropped or leave an empty line before it.
TEST(ReportLayout, APageTooNarrowForAnyFieldStillPlacesEveryEntry) {
  const auto labels = Labels({{ekText, "Name", 30}, {ekMoney, "Price", 10}, {ekMemo, "Notes", 0}});
  const auto lines = PackLines(labels, 10, 3);
  ASSERT_EQ(lines.size(), 3u);
  for (const ReportLine& line : lines) EXPECT_TRUE(line.wrapped);
}

TEST(ReportLayout, MemoLinesAreJoinedWithOneBlankAndTrimmed) {
  EXPECT_EQ(JoinMemoLines(QStringLiteral("  first\r\nsecond\nthird  \r\n")), QStringLiteral("first second third"));
  EXPECT_EQ(JoinMemoLines(QStringLiteral("one")), QStringLiteral("one"));
  EXPECT_EQ(JoinMemoLines(QString()), QString());
}

// The last blank is trimmed, so the result has 5 * count - 1 characters. The padding to three
// digits keeps that true up to 999 words.
QString Words(int count) {
  // "w001 w002 ...": five characters a word with its blank.
  QString text;
  for (int i = 1; i <= count; ++i) text += QStringLiteral("w%1 ").arg(i, 3, 10, QLatin1Char('0'));
  return text.trimmed();
}

TEST(ReportLayout, LongTextIsCutAfterTheLastBlankBeforeEachBoundary) {
  const QString memo = Words(50) + "!";
  ASSERT_EQ(memo.size(), 250);
  const std::vector<QString> pieces = WrapText(memo, 96);
  // 19 words and their blanks are 95 characters; the 20th word would pass 96.
  ASSERT_EQ(pieces.size(), 3u);
  // Words trims its last blank but WrapText keeps the blank it cuts after, so it is added back: 94
  // + 1 = 95 characters.
  EXPECT_EQ(pieces[0], Words(19) + " ");
  // Words(38) has 189 characters; from position 95 on that leaves words 20 to 38, and the blank
  // makes 95 again. The last piece therefore starts at 190.
  EXPECT_EQ(pieces[1], Words(38).mid(95) + " ");
  EXPECT_EQ(pieces[2], memo.mid(190));
  QString joined;
  for (const QString& piece : pieces) {
    EXPECT_LE(piece.size(), 96);
    joined += piece;
  }
  // The pieces joined must give the memo back exactly, so no character is lost or doubled at a
  // cut.
  EXPECT_EQ(joined, memo);
}

// With width 5, "ab cd ef" is cut after its first blank, because the second blank lies past the
// first five characters; the remaining "cd ef" is exactly 5 long and stays whole.
TEST(ReportLayout, WrappingEdgeCases) {
  struct Case {
    const char* name;
    QString text;
    int width;
    std::vector<QString> expected;
  } cases[] = {
      {"fits", QStringLiteral("short text"), 96, {QStringLiteral("short text")}},
      {"exactly the width", QString(96, QLatin1Char('a')), 96, {QString(96, QLatin1Char('a'))}},
      {"empty", QString(), 96, {QString()}},
      {"no blank is cut hard",
       QString(10, QLatin1Char('x')),
       4,
       {QStringLiteral("xxxx"), QStringLiteral("xxxx"), QStringLiteral("xx")}},
      {"the rest fits", QStringLiteral("ab cd ef"), 5, {QStringLiteral("ab "), QStringLiteral("cd ef")}},
      {"zero width takes one character a line",
       QStringLiteral("abc"),
       0,
       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapText(c.text, c.width), c.expected);
  }
}

TEST(ReportLayout, WrappingStopsAtNinetyNineLines) {
  // 2000 characters at width 10 would need 200 pieces, well past the limit. Only the number of
  // pieces is checked, not what the last one holds.
  const QString text(200 * 10, QLatin1Char('z'));
  const std::vector<QString> pieces = WrapText(text, 10);
  EXPECT_EQ(pieces.size(), 99u);
}

}  // namespace
}  // namespace reports
