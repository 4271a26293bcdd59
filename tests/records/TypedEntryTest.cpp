// What a person types into the record form's value fields is taken whole or refused with a
// message naming the field: never cut short without a word.
#include "tests/records/RecordFormFixture.h"

namespace records::testing {
namespace {

class TypedEntry : public RecordFormFixture {
 public:
  QLineEdit* PriceField() { return &Price(); }
  QLineEdit* QuantityField() { return &Quantity(); }
  QLineEdit* DateField() { return &PurchaseDate(); }
  QLineEdit* TimeField() { return &TimeBought(); }
};

TEST_F(TypedEntry, AValueTooLargeForItsFieldIsRefusedWithAMessage) {
  const struct {
    const char* field;
    QLineEdit* (TypedEntry::*control)();
    const char* keys;
    const char* kept;     // what the field holds after the refusal
    const char* refused;  // the text the message quotes
  } cases[] = {
      {"Price", &TypedEntry::PriceField, "1350000", "135000", "1350000"},        // a seventh whole digit
      {"Price", &TypedEntry::PriceField, "12.345", "12.34", "12.345"},           // a third decimal
      {"Quantity", &TypedEntry::QuantityField, "1234567", "123456", "1234567"},  // six digits at most
      {"Purchase Date", &TypedEntry::DateField, "07/04/20245", "07/04/2024", "07/04/20245"},
  };
  StartAdding();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.keys);
    messages->Clear();
    QLineEdit& field = *(this->*c.control)();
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
    QLineEdit* (TypedEntry::*control)();
    const char* keys;
  } cases[] = {{"Purchase Date", &TypedEntry::DateField, "13/45/24"}, {"Time Bought", &TypedEntry::TimeField, "25:99"}};
  StartAdding();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    messages->Clear();
    QLineEdit& field = *(this->*c.control)();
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
