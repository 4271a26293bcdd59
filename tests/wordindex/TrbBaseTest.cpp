/*
 * Checks the settings shared through the base class: version, default state mask, parameters kept
 * as name=value lines, and the scratch buffer size.
 */
#include <gtest/gtest.h>

#include "wordindex/EScrivel.h"
#include "wordindex/TrbBase.h"

namespace {

TEST(TrbBase, VersionAndDefaultMask) {
  rb::TrbBase base;
  EXPECT_EQ(rb::TrbBase::Version(), "2.12");
  EXPECT_EQ(base.StateMask(),
            (rb::TEngineStates{rb::TEngineState::esMake, rb::TEngineState::esUpdate, rb::TEngineState::esSearch}));
}

TEST(TrbBase, BooleanParameters) {
  rb::TrbBase base;
  // Names match in any case. For a boolean, t, true and 1 are true once blanks are trimmed, while
  // yes and 0 are false. An empty value, a line without an equals sign and an absent name all give
  // the default.
  base.Params() = {"A= true ", "b=t", "C=1", "D=yes", "E=0", "F=", "noequals"};
  struct Case {
    const char* name;
    bool def;
    bool expected;
  };
  const Case cases[] = {{"A", false, true}, {"B", false, true},  {"c", false, true},
                        {"D", true, false}, {"E", true, false},  {"F", true, true},
                        {"G", true, true},  {"G", false, false}, {"noequals", true, true}};
  for (const Case& c : cases) EXPECT_EQ(base.BoolParam(c.name, c.def), c.expected) << c.name;
}

TEST(TrbBase, IntegerAndStringParameters) {
  rb::TrbBase base;
  base.Params() = {"Limit=250", "Neg=-3", "Bad=12x", "Name= as is "};
  EXPECT_EQ(base.IntParam("limit", 0), 250);
  EXPECT_EQ(base.IntParam("Neg", 0), -3);
  EXPECT_EQ(base.IntParam("Missing", 9), 9);
  try {
    // A value that is present but not a number raises an error; the default serves only a missing
    // name.
    base.IntParam("Bad", 0);
    FAIL();
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), 30480);
  }
  EXPECT_EQ(base.StrParam("Name", ""), " as is ");
  EXPECT_EQ(base.StrParam("Other", "x"), "x");
}

TEST(TrbBase, ScratchBufferIsAMultipleOf16) {
  rb::TrbBase base;
  // Sizes round up to the next multiple: 1 and 16 give 16, 17 gives 32 and 37 gives 48.
  for (size_t request : {1u, 16u, 17u, 37u}) {
    base.SetBufferSize(request);
    EXPECT_EQ(base.BufferSize() % 16, 0u);
    EXPECT_GE(base.BufferSize(), request);
    EXPECT_LT(base.BufferSize(), request + 16);
  }
  base.FreeBuffer();
  EXPECT_EQ(base.BufferSize(), 0u);
}

}  // namespace
