/*
 * Checks the run-length coder from three sides: fixed sources with their expected coding, random
 * sources against a slow reference coder, and lists of set bits against the bytes they stand for.
 * A count byte above 0x80 repeats the one byte behind it; a count byte of up to 0x7F introduces
 * that many literal bytes. The coder refuses a source it cannot shorten enough, and both helper
 * coders turn that refusal into an empty vector, so one equality check covers both outcomes. The
 * decoder is tested only on small hand-made inputs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "wordindex/RunLength.h"

namespace {

// A negative length means the coder refused the source. It becomes an empty vector, which no
// accepted source gives, since its coding holds at least one group.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& source) {
  std::vector<uint8_t> out(source.size() + 4);
  const int length = rb::RunLengthEncode(source.data(), source.size(), out.data());
  if (length < 0) return {};
  out.resize(static_cast<size_t>(length));
  return out;
}

TEST(RunLength, GroupsRunsAndLiterals) {
  struct Case {
    std::vector<uint8_t> source;
    std::vector<uint8_t> coded;  // empty: coding fails
  };
  // 200 equal bytes exceed one group and split into 127 and 73, hence the count bytes 0xFF and
  // 0x80 + 73.
  std::vector<uint8_t> run200(200, 0xAA);
  std::vector<uint8_t> literals130;
  // The values 0 to 129 hold no equal neighbours, so they stay literals; the 100 zeros added next
  // make the source worth coding.
  for (int i = 0; i < 130; ++i) literals130.push_back(static_cast<uint8_t>(i));
  literals130.insert(literals130.end(), 100, 0);
  std::vector<uint8_t> literalsCoded(literals130.begin(), literals130.begin() + 127);
  // Literals split at 127 too: the first group holds 0 to 126, the next holds 127, 128 and 129,
  // and the zeros follow as one repeat group.
  literalsCoded.insert(literalsCoded.begin(), 127);
  literalsCoded.insert(literalsCoded.end(), {3, 127, 128, 129, 0x80 + 100, 0});
  const Case cases[] = {
      {{0, 0, 0, 0}, {0x84, 0}},
      {{5, 5, 5, 5, 1, 2, 7, 7, 7, 7, 7, 7}, {0x84, 5, 2, 1, 2, 0x86, 7}},
      {run200, {0xFF, 0xAA, 0x80 + 73, 0xAA}},
      {literals130, literalsCoded},
      {{1, 2, 3, 4, 5, 6}, {}},  // literals never shrink
      {{9, 9}, {}},              // too short to gain
      {{9, 9, 9}, {}},           // two bytes would reach n - 1
      {{9}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.source), c.coded) << "source of " << c.source.size();
}

// The coding rules one byte at a time: a run of two or more equal bytes is a repeat group of at
// most 127, anything else joins a literal group of at most 127.
std::vector<uint8_t> ReferenceEncode(const std::vector<uint8_t>& source) {
  std::vector<uint8_t> out;
  // Index of the open literal group's count byte, or SIZE_MAX when none is open. An index survives
  // the growth of out, which a pointer would not.
  size_t literal = SIZE_MAX;
  for (size_t i = 0; i < source.size();) {
    size_t run = 1;
    while (run < 127 && i + run < source.size() && source[i + run] == source[i]) ++run;
    // A repeat group closes the open literal group, so the next lone byte must start a new count
    // byte.
    if (run >= 2) {
      out.insert(out.end(), {static_cast<uint8_t>(0x80 + run), source[i]});
      literal = SIZE_MAX;
      i += run;
      continue;
    }
    if (literal == SIZE_MAX || out[literal] == 127) {
      literal = out.size();
      out.push_back(0);
    }
    ++out[literal];
    out.push_back(source[i++]);
  }
  // The coding must save at least two bytes. Three equal bytes code to 2, and 2 + 1 >= 3 refuses
  // them; four equal bytes pass, as 3 < 4.
  if (source.size() < 2 || out.size() + 1 >= source.size()) return {};
  return out;
}

TEST(RunLength, CodesExactlyByTheRulesWhateverTheRunLengths) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> source;
    while (source.size() < 600) {
      const size_t run = std::uniform_int_distribution<size_t>(1, 300)(random);
      // About three quarters of the runs are zeros, so neighbouring runs often merge and pass the
      // group limit of 127 at varying offsets.
      const uint8_t value = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? static_cast<uint8_t>(random()) : 0;
      source.insert(source.end(), run, value);
    }
    ASSERT_EQ(Encode(source), ReferenceEncode(source)) << "round " << round;
  }
}

// Bitmaps given by their set bits code exactly as the bitmap itself: runs of zero bytes longer
// than a group, equal neighbouring bytes (runs of 0xFF among them), lone bytes, a span starting
// past byte 0, and spans too dense to code at all.
TEST(RunLength, SetBitsCodeAsTheirBitmap) {
  std::mt19937 random(12);
  for (int round = 0; round < 2000; ++round) {
    const size_t from = std::uniform_int_distribution<size_t>(0, 40)(random);
    const size_t length = std::uniform_int_distribution<size_t>(1, 3000)(random);
    std::vector<uint8_t> bitmap(from + length, 0);
    // Shape 0 has zero gaps of up to 400 bytes, shape 1 equal runs of up to 200, shape 2 bytes
    // with a single bit set, and shape 3 no gaps at all.
    const int shape = round % 4;
    for (size_t byte = from; byte < bitmap.size();) {
      const size_t gap = shape == 3 ? 0 : std::uniform_int_distribution<size_t>(0, shape == 0 ? 400 : 6)(random);
      byte += gap;
      if (byte >= bitmap.size()) break;
      const size_t run = std::uniform_int_distribution<size_t>(1, shape == 1 ? 200 : 3)(random);
      const uint8_t value = shape == 2 ? static_cast<uint8_t>(1u << (random() % 8))
                                       : static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
      for (size_t k = 0; k < run && byte < bitmap.size(); ++k) bitmap[byte++] = value;
    }
    std::vector<int32_t> bits;
    for (size_t n = 0; n < bitmap.size() * 8; ++n)
      if (bitmap[n / 8] & 1u << (n % 8)) bits.push_back(static_cast<int32_t>(n));
    const std::vector<uint8_t> span(bitmap.begin() + static_cast<std::ptrdiff_t>(from), bitmap.end());
    std::vector<uint8_t> coded(length + 4);
    // The bit numbers count from byte 0 of the bitmap, while from and length select the span in
    // bytes; no bit lies before the span.
    const int size = rb::RunLengthEncodeBits(bits.data(), static_cast<int>(bits.size()), from, length, coded.data());
    if (size >= 0) coded.resize(static_cast<size_t>(size));
    ASSERT_EQ(size < 0 ? std::vector<uint8_t>{} : coded, Encode(span)) << "round " << round;
  }
}

// The first 127 threes fill a repeat group. The 128th is then a run of one, so it shares a literal
// group with the 4.
TEST(RunLength, RunOf128LeavesASingleLiteral) {
  std::vector<uint8_t> source(128, 3);
  source.push_back(4);
  EXPECT_EQ(Encode(source), (std::vector<uint8_t>{0xFF, 3, 2, 3, 4}));
}

TEST(RunLength, DecodeRefusesGroupsThatOverrunTheTargetOrTheInput) {
  uint8_t target[4] = {};
  // Two ones and the literals 2 and 3 fill the four target bytes exactly.
  const uint8_t fits[] = {0x82, 1, 2, 2, 3};
  EXPECT_EQ(rb::RunLengthDecode(fits, sizeof fits, target, 4), 4);
  EXPECT_EQ(target[3], 3);
  const uint8_t tooLong[] = {0x85, 1};
  EXPECT_EQ(rb::RunLengthDecode(tooLong, sizeof tooLong, target, 4), -1);
  // The count promises three literals, but only two bytes follow.
  const uint8_t truncatedLiteral[] = {3, 1, 2};
  EXPECT_EQ(rb::RunLengthDecode(truncatedLiteral, sizeof truncatedLiteral, target, 4), -1);
  const uint8_t truncatedRepeat[] = {0x82};
  EXPECT_EQ(rb::RunLengthDecode(truncatedRepeat, sizeof truncatedRepeat, target, 4), -1);
}

}  // namespace
