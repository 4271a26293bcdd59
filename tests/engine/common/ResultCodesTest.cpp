/*
 * Checks the translations between result codes, engine message numbers, exceptions and text. Going
 * outwards, Check() and RaiseDatasetError() turn a code into an EffDatabaseError with its message.
 * Going inwards, GuardedCall() turns what a callable throws into a code, and
 * ResultForEngineMessage() does the same for a bare message number.
 */
#include <gtest/gtest.h>

#include <new>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"
#include "engine/common/ResultTranslation.h"

namespace ff {
namespace {

TEST(Check, DoesNothingForSuccess) { EXPECT_NO_THROW(Ffdbbase::Check(0)); }

TEST(Check, RaisesTheCodeWithItsTextHexAndDecimal) {
  // Each text ends with the code in hex and in decimal: 10014 is 2 * 4096 + 7 * 256 + 1 * 16 + 14,
  // hence $271E.
  struct Case {
    TffResult code;
    const char* message;
  } cases[] = {
      {10014, "Stowbase: Unknown database. [$271E/10014]"},
      {10009, "Stowbase: Name not unique in this context. [$2719/10009]"},
      {54551, "Stowbase: The database must be closed before performing this operation [$D517/54551]"},
      {15443,
       "Stowbase: FF SERVER ERROR: The transaction was corrupt due to an earlier failure and has been rolled "
       "back. No commit took place. [$3C53/15443]"},
  };
  for (const auto& c : cases) {
    try {
      Ffdbbase::Check(c.code);
      ADD_FAILURE() << "no exception for " << c.code;
    } catch (const EffDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ResultCodeText, LooksUpByRangeAndCutsAt127) {
  EXPECT_EQ(ResultCodeText(54551), "The database must be closed before performing this operation");
  EXPECT_EQ(ResultCodeText(8706), "At end of table.");
  EXPECT_LE(ResultCodeText(15443).size(), 127u);
  EXPECT_EQ(ResultCodeText(15443).substr(0, 30), "FF SERVER ERROR: The transacti");
}

TEST(DatasetErrors, FillTheirPlaceholders) {
  try {
    // The list fills the placeholders of the text in order, so the property name lands between the
    // brackets.
    Ffdbbase::RaiseDatasetError(res::kDsNameNotSpecified, {"DatabaseName"});
    FAIL();
  } catch (const EffDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Stowbase: Please specify a [DatabaseName] for this component [$D509/54537]");
  }
}

TEST(Translation, MapsEngineMessageNumbersToCodes) {
  struct Case {
    int number;
    TffResult code;
  } cases[] = {
      {0, 15360},   {3, 15363},   {4, 15366},   {10, 15372},    {32, 9992},   {35, 15411},  {49, 10030},
      {51, 11896},  {80, 15424},  {84, 15428},  {88, 15432},    {146, 10014}, {147, 10018}, {150, 9997},
      {160, 10253}, {163, 10763}, {164, 10241}, {166, 10242},   {189, 10245}, {174, 8705},  {186, 15456},
      {199, 9475},  {200, 15463}, {368, 11271}, {10763, 10763}, {11, 15520},  {89, 15520},  {999, 15520},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultForEngineMessage(c.number), c.code) << c.number;
}

TEST(Translation, MapsExceptionKinds) {
  // The return type is spelled out because a lambda that only throws would otherwise be deduced to
  // return void.
  EXPECT_EQ(GuardedCall([]() -> TffResult { throw std::bad_alloc(); }), 9473);
  EXPECT_EQ(GuardedCall([]() -> TffResult { throw std::runtime_error("x"); }), 15521);
  // Even a thrown int is caught, with the same code as a standard exception that has no mapping of
  // its own.
  EXPECT_EQ(GuardedCall([]() -> TffResult { throw 42; }), 15521);
  // An EffException is translated by its number: 77 gives 15520, as the unmapped 999 does above.
  EXPECT_EQ(GuardedCall([]() -> TffResult { throw EffException(77, "unknown"); }), 15520);
  EXPECT_EQ(GuardedCall([]() -> TffResult { RaiseEngineError(msg::kDeadlock, {"x", "y", 3}); }), 15456);
  EXPECT_EQ(GuardedCall([] { return res::kOk; }), 0);
}

TEST(EngineErrors, CarryTheirFormattedText) {
  try {
    RaiseEngineError(msg::kNotDataBlock, {"INVENTORY", 7});
    FAIL();
  } catch (const EffException& e) {
    EXPECT_EQ(e.MessageNumber(), msg::kNotDataBlock);
    EXPECT_STREQ(e.what(), "Block just read from file is not a valid data block [INVENTORY, block 7]");
  }
}

}  // namespace
}  // namespace ff
