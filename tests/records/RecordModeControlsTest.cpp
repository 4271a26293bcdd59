/*
 * Pins the action button's state and wording and the picture buttons' state for each form mode,
 * and the wording of the caption that tells a record's place.
 */
#include <gtest/gtest.h>

#include "inventory/FormMode.h"
#include "records/RecordModeControls.h"

namespace records {
namespace {

using namespace inventory;

// Mode 7 stands for a value with no case of its own: it gets an enabled Save and picture buttons,
// just as mdNone does. The mode is printed on failure because the loop runs through all rows.
TEST(RecordModeControls, EachModeSetsTheActionButtonAndThePictureButtons) {
  struct Case {
    int mode;
    bool actionEnabled;
    std::string caption;
    bool pictureButtons;
  } cases[] = {
      {mdAdd, true, "Save", true},       {mdEdit, true, "Save", true},    {mdView, false, "Save", false},
      {mdDelete, true, "Delete", false}, {mdReport, true, "Print", true}, {mdNone, true, "Save", true},
      {7, true, "Save", true},
  };
  for (const Case& c : cases) {
    const ModeControls controls = ModeControlsFor(c.mode);
    EXPECT_EQ(controls.actionEnabled, c.actionEnabled) << c.mode;
    EXPECT_EQ(controls.actionCaption, c.caption) << c.mode;
    EXPECT_EQ(controls.pictureButtonsEnabled, c.pictureButtons) << c.mode;
  }
}

TEST(RecordModeControls, TheCaptionIsTheNameSevenBlanksAndPlaceOfCount) {
  EXPECT_EQ(RecordCaption("Coins", 3, 12), "Coins       3 of 12");
  // No record shown: no place to tell.
  EXPECT_EQ(RecordCaption("Coins", 0, 2), "Coins");
}

}  // namespace
}  // namespace records
