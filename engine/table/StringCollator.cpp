#include "engine/table/StringCollator.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>

#include "platform/Win1252.h"

namespace ff::collation {

namespace {

constexpr uint8_t kFirstFast = 0x20;
constexpr uint8_t kLastFast = 0x7E;

class ThreadCollators {
 public:
  ThreadCollators() {
    UErrorCode status = U_ZERO_ERROR;
    tertiary_ = ucol_open("", &status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot open the root collation");
    ucol_setStrength(tertiary_, UCOL_TERTIARY);
    secondary_ = ucol_open("", &status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot open the root collation");
    ucol_setStrength(secondary_, UCOL_SECONDARY);
  }
  ~ThreadCollators() {
    ucol_close(tertiary_);
    ucol_close(secondary_);
  }
  ThreadCollators(const ThreadCollators&) = delete;
  ThreadCollators& operator=(const ThreadCollators&) = delete;
  UCollator* Get(bool caseInsensitive) const { return caseInsensitive ? secondary_ : tertiary_; }

 private:
  UCollator* tertiary_ = nullptr;
  UCollator* secondary_ = nullptr;
};

ThreadCollators& Collators() {
  thread_local ThreadCollators collators;
  return collators;
}

int Sign(UCollationResult r) { return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0; }

// For each printable ASCII character: its rank among primary weights (letters of both cases
// share one), and its rank in the full order of single characters, which among characters of
// equal primary weight orders them exactly as their tertiary weights do.
struct AsciiWeights {
  std::array<uint16_t, 128> primary{};
  std::array<uint16_t, 128> full{};
};

const AsciiWeights& Weights() {
  static const AsciiWeights weights = [] {
    AsciiWeights w;
    std::array<UChar, kLastFast - kFirstFast + 1> chars;
    std::iota(chars.begin(), chars.end(), static_cast<UChar>(kFirstFast));
    auto rank = [&](UCollator* collator, std::array<uint16_t, 128>& out) {
      auto sorted = chars;
      std::stable_sort(sorted.begin(), sorted.end(),
                       [&](UChar x, UChar y) { return ucol_strcoll(collator, &x, 1, &y, 1) == UCOL_LESS; });
      uint16_t r = 0;
      for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && ucol_strcoll(collator, &sorted[i - 1], 1, &sorted[i], 1) != UCOL_EQUAL) ++r;
        out[sorted[i]] = r;
      }
    };
    UErrorCode status = U_ZERO_ERROR;
    UCollator* primary = ucol_open("", &status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot open the root collation");
    ucol_setStrength(primary, UCOL_PRIMARY);
    rank(primary, w.primary);
    ucol_close(primary);
    rank(Collators().Get(false), w.full);
    return w;
  }();
  return weights;
}

// Returns 2 when a character outside the fast range is met (the caller then asks the collation).
int CompareAscii(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, bool caseInsensitive) {
  const AsciiWeights& w = Weights();
  size_t common = std::min(aLength, bLength);
  for (size_t i = common; i < aLength; ++i)
    if (a[i] < kFirstFast || a[i] > kLastFast) return 2;
  for (size_t i = common; i < bLength; ++i)
    if (b[i] < kFirstFast || b[i] > kLastFast) return 2;
  int firstTertiary = 0;
  for (size_t i = 0; i < common; ++i) {
    uint8_t x = a[i], y = b[i];
    if (x < kFirstFast || x > kLastFast || y < kFirstFast || y > kLastFast) return 2;
    if (x == y) continue;
    if (w.primary[x] != w.primary[y]) {
      // Still check the rest for characters the table does not know.
      for (size_t j = i + 1; j < common; ++j)
        if (a[j] < kFirstFast || a[j] > kLastFast || b[j] < kFirstFast || b[j] > kLastFast) return 2;
      return w.primary[x] < w.primary[y] ? -1 : 1;
    }
    if (firstTertiary == 0) firstTertiary = w.full[x] < w.full[y] ? -1 : 1;
  }
  if (aLength != bLength) return aLength < bLength ? -1 : 1;
  return caseInsensitive ? 0 : firstTertiary;
}

constexpr size_t kStackChars = 1100;

}  // namespace

int CompareWide(const char16_t* a, size_t aLength, const char16_t* b, size_t bLength, bool caseInsensitive) {
  const int order = Sign(ucol_strcoll(Collators().Get(caseInsensitive), reinterpret_cast<const UChar*>(a),
                                      static_cast<int32_t>(aLength), reinterpret_cast<const UChar*>(b),
                                      static_cast<int32_t>(bLength)));
  if (order != 0 || caseInsensitive) return order;
  // The collation ignores some characters altogether (controls, the soft hyphen), yet text that
  // differs in them is different text: a unique index must hold both and a key search must find
  // the exact one. Such keys are ordered by their code units.
  const size_t common = std::min(aLength, bLength);
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

int CompareAnsiSlow(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, bool caseInsensitive) {
  auto widen = [](const uint8_t* in, size_t length, char16_t* stack, std::u16string& heap) -> const char16_t* {
    char16_t* out = stack;
    if (length > kStackChars) {
      heap.resize(length);
      out = heap.data();
    }
    // Every Windows-1252 character lies in the Basic Multilingual Plane.
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char16_t>(platform::Win1252ToUnicode(in[i]));
    return out;
  };
  char16_t aStack[kStackChars];
  char16_t bStack[kStackChars];
  std::u16string aHeap, bHeap;
  const char16_t* aWide = widen(a, aLength, aStack, aHeap);
  const char16_t* bWide = widen(b, bLength, bStack, bHeap);
  return CompareWide(aWide, aLength, bWide, bLength, caseInsensitive);
}

int CompareAnsi(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, bool caseInsensitive) {
  int fast = CompareAscii(a, aLength, b, bLength, caseInsensitive);
  if (fast != 2) return fast;
  return CompareAnsiSlow(a, aLength, b, bLength, caseInsensitive);
}

}  // namespace ff::collation
