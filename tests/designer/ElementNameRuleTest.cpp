/*
 * Checks the rules an element name has to pass: its characters, that it is not empty, and that no
 * other element has it. The first two checks answer with an optional that is empty when the name
 * passes. The duplicate check answers with the name already in use, from which a separate call
 * builds the message.
 */
#include <gtest/gtest.h>

#include "designer/ElementNameRule.h"

namespace designer {
namespace {

using Candidates = std::vector<ElementNameRule::Candidate>;

// "a/b\c" holds two refused characters and the expected message names "/", so the scan has to run
// from the left and stop at the first.
TEST(ElementNameRule, RefusesTheFirstCharacterOutsideTheRuleAndNamesIt) {
  struct Case {
    QString name;
    std::optional<QString> refused;
  } cases[] = {
      {"Serial No", std::nullopt},
      {"Item-2_b", std::nullopt},
      {"Price.Net", "."},
      {"Caf\u00e9", "\u00e9"},
      {"a/b\\c", "/"},
      {"Size (cm)", "("},
  };
  for (const Case& c : cases) {
    const std::optional<QString> problem = ElementNameRule::CharacterProblem(c.name);
    ASSERT_EQ(problem.has_value(), c.refused.has_value()) << c.name.toStdString();
    if (c.refused) {
      EXPECT_EQ(*problem, "This is not a valid field name.\nThe character \"" + *c.refused + "\" is not allowed.");
    }
  }
}

TEST(ElementNameRule, AnEmptyNameIsRefused) {
  EXPECT_TRUE(ElementNameRule::EmptyProblem("").has_value());
  EXPECT_FALSE(ElementNameRule::EmptyProblem("A").has_value());
}

TEST(ElementNameRule, FindsTheExistingElementWhatTheLetterCaseOrBlanks) {
  // The flag tells whether an entry can clash. It is false for the element being set up, which
  // therefore never counts as its own duplicate.
  const Candidates candidates = {
      {"Save", true}, {"Cancel", true}, {"Serial No", true}, {"Text Field 5", false}, {"Price", true}};
  struct Case {
    QString name;
    std::optional<QString> existing;
  } cases[] = {
      {"PRICE", "Price"},
      {"serial no", "Serial No"},
      {"SerialNo", "Serial No"},  // the same column once blanks are removed
      {"Se rial  No", "Serial No"},
      {"save", "Save"},
      {"CANCEL", "Cancel"},
      {"Text Field 5", std::nullopt},  // the element being set up keeps its name
      {"text field 5", std::nullopt},  // or changes only its letter case
      {"Colour", std::nullopt},
  };
  // The answer is the stored spelling, not the typed one: "Se rial  No" gives "Serial No".
  for (const Case& c : cases)
    EXPECT_EQ(ElementNameRule::DuplicateOf(candidates, c.name), c.existing) << c.name.toStdString();
}

TEST(ElementNameRule, TheDuplicateMessageIsTheProgramsOwnText) {
  EXPECT_EQ(ElementNameRule::DuplicateMessage("Price"),
            "A field named \"Price\" alread exists.\nDuplicate field names are not allowed.");
}

}  // namespace
}  // namespace designer
