// The Find dialog while a person types: the count line under the search text follows every key,
// and a word that matches nothing offers the index words it may have meant.
#include <QLabel>
#include <variant>

#include "find/WordSearchPreview.h"
#include "tests/find/FindFixture.h"

namespace find {
namespace {

TEST(RecordCountLine, CountsAreWrittenAsAPersonReadsThem) {
  // The cases sit on both sides of the singular and of the first blank between thousands: 999 has
  // none, 1204 becomes "1 204".
  const struct {
    int count;
    const char* line;
  } cases[] = {{0, "no records"},
               {1, "1 record"},
               {2, "2 records"},
               {999, "999 records"},
               {1204, "1 204 records"},
               {1000000, "1 000 000 records"},
               {12345678, "12 345 678 records"}};
  for (const auto& c : cases) EXPECT_EQ(RecordCountLine(c.count), c.line);
  // The second argument turns the count into a lower bound. The noun still follows the number, so
  // 1 gives "more than 1 record".
  EXPECT_EQ(RecordCountLine(100000, true), "more than 100 000 records");
  EXPECT_EQ(RecordCountLine(1, true), "more than 1 record");
  EXPECT_EQ(RecordCountLine(0, true), "more than 0 records");
}

class FindPreview : public FindDialog {
 protected:
  QLineEdit& Phrase() { return Control<QLineEdit>("sfSearchPhrase"); }
  QLabel& CountLine() { return Control<QLabel>("lblMatchCount"); }
  QLabel& DidYouMean() { return Control<QLabel>("lblDidYouMean"); }

  // Two overloads, so that a table of steps can mix letters with keys such as Backspace; the
  // visitor below picks one by the type each step holds.
  void Key(Qt::Key key) { QTest::keyClick(&Phrase(), key); }
  void Key(char letter) { QTest::keyClick(&Phrase(), letter); }

  // Clicks a suggestion where the label draws it.
  void ClickSuggestion(const QString& before, const QString& word) {
    // The label holds a link inside rich text, so the click point is worked out from the plain
    // words: the width of the text before the suggestion plus half the suggestion's own width.
    // This needs the text to start at the label's left edge and stay on one line.
    const QFontMetrics metrics(DidYouMean().font());
    const int x = metrics.horizontalAdvance(before) + metrics.horizontalAdvance(word) / 2;
    QTest::mouseClick(&DidYouMean(), Qt::LeftButton, {}, QPoint(x, DidYouMean().height() / 2));
  }
};

TEST_F(FindPreview, TheCountLineFollowsTypingAndDeleting) {
  ClickMain("btnView");
  ActivateDialog();
  Phrase().setFocus(Qt::MouseFocusReason);
  // With nothing typed there is no count at all, not "no records".
  EXPECT_TRUE(CountLine().text().isEmpty());
  // Dark Red (record 1) and REDWOOD (record 2); the last word counts as a prefix until a blank.
  const struct {
    std::variant<char, Qt::Key> key;
    const char* line;
  } keys[] = {
      {'r', "2 records"},
      {'e', "2 records"},
      {'d', "2 records"},
      {' ', "1 record"},
      {'j', "1 record"},
      {'a', "no records"},
      {Qt::Key_Backspace, "1 record"},
      {Qt::Key_Backspace, "1 record"},
      {Qt::Key_Backspace, "2 records"},
      {Qt::Key_Backspace, "2 records"},
  };
  // "red" is a prefix of both Red and REDWOOD, giving 2. The blank makes it a whole word, which
  // leaves record 1; "red j" still fits its jug and "red ja" fits nothing. The four Backspaces
  // walk the same counts in reverse, down to "re".
  for (const auto& step : keys) {
    std::visit([&](auto key) { Key(key); }, step.key);
    // The line may be updated some time after the key, so the check retries until the text arrives
    // or the time runs out.
    QTRY_COMPARE(CountLine().text(), QString(step.line));
  }
  Phrase().selectAll();
  Key(Qt::Key_Delete);
  QTRY_VERIFY(CountLine().text().isEmpty());
  EXPECT_TRUE(DidYouMean().isHidden());
}

TEST_F(FindPreview, ChoosingASuggestionSearchesWithIt) {
  ClickMain("btnEdit");
  // "bowl" is in the index and "gardne" begins no indexed word, so the pair matches nothing and a
  // suggestion is offered for the second word alone.
  WordSearch("bowl gardne");
  QTRY_COMPARE(CountLine().text(), QString("no records"));
  QTRY_COMPARE(DidYouMean().text(), QString("Did you mean: <a href=\"0\">garden</a>?"));
  EXPECT_TRUE(DidYouMean().isVisible());
  EXPECT_GT(DidYouMean().x(), CountLine().geometry().right()) << "beside the count, not over it";
  // The click replaces the misspelt word, keeps "bowl" and runs the search at once, with no click
  // on OK.
  ClickSuggestion("Did you mean: ", "garden");
  EXPECT_EQ(Phrase().text(), "bowl garden");
  ASSERT_TRUE(Form().isVisible()) << "the search ran with it and found one record";
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(FindPreview, AccentsAndCaseAreForgivenWhileTypingAndOnOK) {
  // This record becomes ID 5, after the four from SetUp. Its accented words are later searched
  // without accents, once in capitals and once in small letters.
  StartAdding();
  TypeText(Description(), "Cr\u00e8me br\u00fbl\u00e9e dish");
  TypeText(Find<TInventoryTextField>("Color"), "Caf\u00e9");
  Type(Price(), "5");
  ClickAction();
  ClickCancel();
  ClickMain("btnView");
  WordSearch("CREME");
  QTRY_COMPARE(CountLine().text(), QString("1 record"));
  TypeText(Phrase(), " cafe ");
  QTRY_COMPARE(CountLine().text(), QString("1 record"));
  // OK must forgive accents just as the count line did, or the line would promise a record the
  // search then fails to find.
  Click("btnOK");
  ASSERT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 5);
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(FindPreview, OKWithAWordThatMatchesNothingStillSaysSoAndKeepsTheSuggestions) {
  ClickMain("btnView");
  // Two letters of "vase" are swapped, which is enough to match nothing yet close enough for a
  // suggestion.
  WordSearch("vsae");
  QTRY_COMPARE(DidYouMean().text(), QString("Did you mean: <a href=\"0\">vase</a>?"));
  Click("btnOK");
  EXPECT_EQ(messages->MessagesShown().back(), "No Matches found.");
  EXPECT_TRUE(DidYouMean().isVisible());
}

}  // namespace
}  // namespace find
