/*
 * Checks which kinds of element may be deleted and the wording of the refusals and of the question
 * asked first.
 */
#include <gtest/gtest.h>

#include "designer/ElementDeletion.h"
#include "inventory/ElementKind.h"

namespace designer {
namespace {

TEST(ElementDeletion, RefusesNothingLabelsButtonsAndMenusAndAsksForTheRest) {
  // No kind means nothing is selected, and no refusal means the element may be deleted.
  struct Case {
    std::optional<int> kind;
    std::optional<QString> refusal;
  } cases[] = {
      {std::nullopt, "No Element selected to delete."},
      {inventory::ekLabel, "An Attached Label cannot be deleted."},
      {inventory::ekButton, "Buttons cannot be deleted."},
      {inventory::ekPictureMenu, "An Attached Menu cannot be deleted."},
      {inventory::ekText, std::nullopt},
      {inventory::ekPicture, std::nullopt},
      {inventory::ekDropDown, std::nullopt},
  };
  // The 0 only labels the case without a kind in a failure message.
  for (const Case& c : cases) EXPECT_EQ(ElementDeletion::Refusal(c.kind), c.refusal) << c.kind.value_or(0);
  EXPECT_EQ(ElementDeletion::Question("Price"), "You have requested to delete Price.\nAre You Sure?");
}

}  // namespace
}  // namespace designer
