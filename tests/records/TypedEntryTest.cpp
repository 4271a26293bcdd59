// What a person types into the record form's value fields is taken whole or refused with a
// message naming the field: never cut short without a word.
#include "tests/records/RecordFormFixture.h"

namespace records::testing {
namespace {

using TypedEntry = RecordFormFixture;

TEST_F(TypedEntry, AValueTooLargeForItsFieldIsRefusedWithAMessage) {
  const struct {
    const char* field;
    const char* keys;
    const char* kept;     // what the field holds after the refusal
    const char* refused;  // the text the message quotes
  } cases[] = {
      {"Price", "1350000", "135000", "1350000"},     // a seventh whole digit
      {"Price", "12.345", "12.34", "12.345"},        // a third decimal
      {"Quantity", "1234567", "123456", "1234567"},  // six digits at most
      {"Purchase Date", "07/04/20245", "07/04/2024", "07/04/20245"},
  };
  StartAdding();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.keys);
    messages->Clear();
    auto& field = dynamic_cast<QLineEdit&>(Find<InventoryElement>(c.field).Widget());
    field.clear();
    Type(field, c.keys);
    EXPECT_EQ(field.text(), c.kept);
    ASSERT_EQ(messages->MessagesShown().size(), 1u);
    const QString message = messages->MessagesShown().front();
    EXPECT_TRUE(message.contains(c.refused)) << message.toStdString();
    EXPECT_TRUE(message.contains(c.field)) << message.toStdString();
  }
}

TEST_F(TypedEntry, ADateOrTimeThatIsNoneIsRefusedWithAMessageWhenLeft) {
  const struct {
    const char* field;
    const char* keys;
  } cases[] = {{"Purchase Date", "13/45/24"}, {"Time Bought", "25:99"}};
  StartAdding();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    messages->Clear();
    auto& field = dynamic_cast<QLineEdit&>(Find<InventoryElement>(c.field).Widget());
    Type(field, c.keys);
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_TRUE(field.text().isEmpty()) << "the last good value, none, comes back";
    ASSERT_EQ(messages->MessagesShown().size(), 1u);
    EXPECT_TRUE(messages->MessagesShown().front().contains(c.keys));
    EXPECT_TRUE(messages->MessagesShown().front().contains(c.field));
  }
}

}  // namespace
}  // namespace records::testing
