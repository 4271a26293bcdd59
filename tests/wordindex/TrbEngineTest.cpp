/*
 * Tests the engine's base behaviour: how a state change reaches the linked parts, how text is cut
 * into words, and how locations and segments are worked out. For state changes, logging wrappers
 * around the engine, links and cache write their hook calls into one shared log, whose order is
 * then compared. For word cutting, a recording engine collects the words it is handed. No database
 * is involved; where index bounds are needed, event handlers supply them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineHelpers.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbEngine.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace {

using rb::TEngineState;
using rb::TEngineStates;

// The hooks write through this pointer without a null check, so it must be set before a state is
// changed.
std::vector<std::string>* gLog = nullptr;

std::string Name(TEngineState s) {
  // Indexed by the numeric value of the state, so the names must keep the order of the
  // enumeration.
  static const char* names[] = {"make",     "reading",  "writing", "indexing", "update", "search",
                                "scanning", "locating", "ranking", "matching", "abort"};
  return names[static_cast<int>(s)];
}

// Wraps a component so that its hooks log instead of running the base class's own work; the links
// and the cache therefore need no real tables here.
template <typename Base>
class Logging : public Base {
 public:
  template <typename... Args>
  Logging(std::string name, rb::TEngineStates extra, Args&&... args)
      : Base(std::forward<Args>(args)...), name_(std::move(name)) {
    // The extra states are added to the mask the base constructor has already set, so the
    // component is also called for them.
    for (int i = 0; i < rb::kEngineStateCount; ++i)
      if (extra.Has(static_cast<TEngineState>(i)))
        this->stateMask_ = this->stateMask_.With(static_cast<TEngineState>(i));
  }
  void BeforeState(rb::TrbEngine&, TEngineState s) override {
    gLog->push_back("before " + name_ + " " + Name(s));
    // The entry is logged before the throw, so a refusing component still shows up in the log.
    if (failOn && *failOn == s) throw std::runtime_error("refused");
  }
  void AfterState(rb::TrbEngine&, TEngineState s) override { gLog->push_back("after " + name_ + " " + Name(s)); }
  std::optional<TEngineState> failOn;

 private:
  std::string name_;
};

class LoggingEngine : public rbtest::RecordingEngine {
 public:
  explicit LoggingEngine(TEngineStates mask) {
    for (int i = 0; i < rb::kEngineStateCount; ++i)
      if (mask.Has(static_cast<TEngineState>(i))) stateMask_ = stateMask_.With(static_cast<TEngineState>(i));
  }
  void BeforeState(rb::TrbEngine& engine, TEngineState s) override {
    gLog->push_back("before engine " + Name(s));
    // Unlike the wrapper above, the engine still does its base work after logging.
    rbtest::RecordingEngine::BeforeState(engine, s);
  }
  void AfterState(rb::TrbEngine& engine, TEngineState s) override {
    gLog->push_back("after engine " + Name(s));
    rbtest::RecordingEngine::AfterState(engine, s);
  }
};

class EngineStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    engine.SetWordsLink(&words);
    engine.SetTextLink(&text);
    engine.SetCache(&cache);
    text.OnMinIndex = [](rb::TrbTextDataSetLink&) { return 0; };
    text.OnMaxIndex = [](rb::TrbTextDataSetLink&) { return 10; };
    engine.OnStateChange = [&](rb::TrbEngine& sender, TEngineStates next) {
      // The event compares the stored state with the coming one; the expected text shows that it
      // fires before the new state is stored.
      log.push_back(std::string("change") + (sender.State() == next ? " after store" : " before store"));
    };
  }
  void TearDown() override { gLog = nullptr; }

  std::vector<std::string> log;
  LoggingEngine engine{{TEngineState::esReading, TEngineState::esWriting}};
  Logging<rb::TrbWordsDataSetLink> words{"words", {TEngineState::esWriting}, false};
  Logging<rb::TrbTextDataSetLink> text{"text", {}};
  Logging<rb::TrbCache> cache{"cache", {TEngineState::esReading}};
};

TEST_F(EngineStateTest, FanOutOrderOnEnteringAndLeaving) {
  engine.SetState({TEngineState::esMake});
  // Reading reaches the engine and the cache, whose masks include it, but not the links. Abort is
  // added in the same call and triggers no hook.
  engine.SetState({TEngineState::esMake, TEngineState::esReading, TEngineState::esAbort});
  engine.SetState({});
  const std::vector<std::string> expected = {
      "before engine make", "before words make", "before text make", "before cache make", "change before store",
      "before engine reading", "before cache reading", "change before store",
      // leaving: the engine's mask decides; then cache, record set, words, text
      "after engine make", "after cache make", "after words make", "after text make", "after engine reading",
      "after cache reading", "change before store"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(engine.State().Empty());
}

TEST_F(EngineStateTest, AFailedEntryTellsTheEnteredComponentsTheyLeftAndKeepsTheState) {
  text.failOn = TEngineState::esMake;
  EXPECT_THROW(engine.SetState({TEngineState::esMake}), std::runtime_error);
  // The words link had entered and is told it left. The text link, which refused, and the cache,
  // which was never reached, get no such call, and no change event fires.
  EXPECT_EQ(log, (std::vector<std::string>{"before engine make", "before words make", "before text make",
                                           "after words make"}));
  EXPECT_TRUE(engine.State().Empty());
}

TEST_F(EngineStateTest, AbortAddsTheAbortState) {
  engine.SetState({TEngineState::esMake});
  engine.Abort();
  EXPECT_TRUE(engine.Aborted());
  EXPECT_TRUE(engine.State().Has(TEngineState::esMake));
}

// Word cutting, seen through the words an engine is handed.
class WordCuttingTest : public ::testing::Test {
 protected:
  WordCuttingTest() { engine.SetWordsLink(&words); }
  std::vector<std::string> Cut(const std::string& text) {
    // Clearing first keeps one text's words out of the next result; the memory of the last word
    // for pairing is not cleared here.
    engine.handled.clear();
    engine.ProcessString(text);
    return engine.handled;
  }
  rbtest::RecordingEngine engine;
  rb::TrbWordsDataSetLink words{true};
};

TEST_F(WordCuttingTest, TextIsUpperCasedAndCutAtDelimiters) {
  using Words = std::vector<std::string>;
  const std::string letters45(45, 'x');
  struct Case {
    std::string text;
    Words words;
  };
  // Words are cut to 20 characters and the excess is dropped, not turned into another word.
  // Upper-casing covers accented single-byte letters, and a zero byte is no delimiter, hence the
  // explicit length of 3. The pound sign stands in its own literal because the digits after it
  // would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"don't stop", {"DON", "T", "STOP"}},
      {"12.50", {"12", "50"}},
      {letters45, {std::string(20, 'X')}},
      {std::string(50, 'a') + " b", {std::string(20, 'A'), "B"}},
      {"Caf\xE9 cr\xE8me", {"CAF\xC9", "CR\xC8ME"}},
      {"one\r\ntwo\tthree", {"ONE", "TWO", "THREE"}},
      {"  ,, ;; ", {}},
      {"", {}},
      {std::string("a\0b", 3), {std::string("A\0B", 3)}},
      {"\xA3"
       "100 na\xEFve",
       {"\xA3"
        "100",
        "NA\xCFVE"}},
      {"red red RED", {"RED", "RED", "RED"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cut(c.text), c.words) << c.text;
}

TEST_F(WordCuttingTest, ValueFieldsAreOneWordCutToTheFieldSize) {
  // The second argument marks a value: delimiters inside it do not cut. The date has 22 characters
  // and loses its last two, keeping the trailing blank.
  engine.ProcessWord("12.50", true);
  engine.ProcessWord("12/31/2026 11:59:00 pm", true);
  EXPECT_EQ(engine.handled, (std::vector<std::string>{"12.50", "12/31/2026 11:59:00 "}));
}

TEST_F(WordCuttingTest, MinWordLenAndAcceptWordFilter) {
  engine.SetMinWordLen(3);
  engine.SetMinWordLen(0);  // ignored
  EXPECT_EQ(engine.MinWordLen(), 3);
  // The filter sees the word already upper-cased, so it must compare with THE; the words A and AN
  // fall to the minimum length.
  engine.OnAcceptWord = [](rb::TrbEngine&, const std::string& word) { return word != "THE"; };
  EXPECT_EQ(Cut("a an the cat"), std::vector<std::string>{"CAT"});
}

TEST_F(WordCuttingTest, ParseWordEventSuppliesTheWords) {
  engine.OnParseWord = [](rb::TrbEngine&, std::string_view& rest, bool) {
    const std::string_view word = rest.substr(0, 2);
    // The parser must shorten the rest itself, since that is how the engine knows where to go on.
    rest.remove_prefix(word.size());
    return std::string(word);
  };
  EXPECT_EQ(Cut("abcde"), (std::vector<std::string>{"AB", "CD", "E"}));
  engine.OnParseWord = [](rb::TrbEngine&, std::string_view&, bool) { return std::string("X"); };
  EXPECT_EQ(Cut("abc"), std::vector<std::string>{"X"}) << "a parser that consumes nothing is stopped";
}

TEST_F(WordCuttingTest, NothingIsHandedOverWhenAbortedOrWithoutWordsLink) {
  engine.Abort();
  EXPECT_TRUE(Cut("red").empty());
  rbtest::RecordingEngine unlinked;
  unlinked.ProcessString("red");
  EXPECT_TRUE(unlinked.handled.empty());
}

TEST_F(WordCuttingTest, WordPairsJoinNeighbours) {
  engine.SetWordPairs(true);
  EXPECT_EQ(Cut("big red"), (std::vector<std::string>{"BIG", "RED", ".BIGRED."}));
  // Without this, the first word of the next text would be paired with RED.
  engine.ResetProximity();
  // In the pair each word is cut to 9 letters: 9 + 9 plus two dots fills the 20 characters.
  EXPECT_EQ(Cut("abcdefghijkl mnopqrstuvw"),
            (std::vector<std::string>{"ABCDEFGHIJKL", "MNOPQRSTUVW", ".ABCDEFGHIMNOPQRSTU."}));
}

TEST(TrbEngine, SegmentSizeRules) {
  rbtest::RecordingEngine engine;
  struct Case {
    int set;
    int expected;
  };
  // Sizes round up to a multiple of 16, so 100 becomes 112. Zero and negative values give the
  // largest int, as does 2147483633, whose next multiple would overflow; 2147483632 is itself the
  // last multiple that fits.
  const Case cases[] = {
      {100, 112}, {16, 16}, {0, 2147483647}, {-5, 2147483647}, {2147483632, 2147483632}, {2147483633, 2147483647},
      {1, 16}};
  for (const Case& c : cases) {
    engine.SetSegmentSize(c.set);
    EXPECT_EQ(engine.SegmentSize(), c.expected) << c.set;
  }
}

TEST(TrbEngine, LocationsFallIntoSegmentsFromMinIndex) {
  rbtest::RecordingEngine engine;
  rb::TrbTextDataSetLink text;
  text.OnMinIndex = [](rb::TrbTextDataSetLink&) { return 100; };
  text.OnMaxIndex = [](rb::TrbTextDataSetLink&) { return 1000; };
  engine.SetTextLink(&text);
  struct Case {
    int segmentSize;
    int location;
    int segment;
    int offset;
  };
  // Counting starts at MinIndex 100 with the rounded size: location 350 is 250 in, and 250 / 112
  // gives segment 2 with offset 26.
  const Case cases[] = {{0, 105, 0, 5}, {0, 1000, 0, 900}, {100, 100, 0, 0}, {100, 350, 2, 26}, {16, 131, 1, 15}};
  for (const Case& c : cases) {
    engine.SetSegmentSize(c.segmentSize);
    engine.ForgetLocation();
    engine.SetLocation(c.location);
    EXPECT_EQ(engine.Segment(), c.segment) << c.location;
    EXPECT_EQ(engine.Offset(), c.offset) << c.location;
  }
  try {
    engine.SetLocation(99);
    FAIL() << "a location below MinIndex was placed";
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), 30480);
  }
}

TEST(TrbEngine, OmitListIsLimitedTo500Words) {
  rbtest::RecordingEngine engine;
  engine.SetOmitList(std::vector<std::string>(500, "A"));
  try {
    engine.SetOmitList(std::vector<std::string>(501, "A"));
    FAIL();
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), 30501);
    EXPECT_STREQ(e.what(), "Too many omit words");
  }
  // The refused list leaves the earlier one in place, and repeated words count towards the limit.
  EXPECT_EQ(engine.OmitList().size(), 500u);
}

}  // namespace
