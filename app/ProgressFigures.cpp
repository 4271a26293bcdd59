/*
 * Turns an engine's state into the numbers the progress window shows: gauge ranges and positions,
 * word count and cache memory. Ranges and positions are separate calls that must agree on one
 * scale, either the record counter or text locations. Calculations use 64 bits and gauge values
 * are clamped to int at the end. A missing link or cache yields an empty range or zero.
 */
#include "app/ProgressFigures.h"

#include <algorithm>
#include <limits>

#include "platform/ErrorLog.h"
#include "platform/ProgramLog.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbTextLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace app {
namespace {

// Above this many locations per segment a segment is too coarse to be worth a gauge of its own.
constexpr int kSegmentGaugeLimit = 1000000;

int ToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A high end below the low one gives an empty range at the low end, never a reversed one.
ProgressRange Span(int64_t low, int64_t high) {
  const int minimum = ToInt(low);
  return {minimum, std::max(minimum, ToInt(high))};
}

const rb::TrbCustomMake* AsMake(const rb::TrbEngine& engine) { return dynamic_cast<const rb::TrbCustomMake*>(&engine); }

bool LimitedByCounter(const rb::TrbEngine& engine) {
  const rb::TrbCustomMake* make = AsMake(engine);
  return make && make->CounterLimit() > 0;
}

bool SegmentGauge(const rb::TrbCustomMake* make) {
  return make && make->Segmented() && make->SegmentSize() < kSegmentGaugeLimit;
}

// Rounds to the nearest kilobyte: 1535 bytes give 1 and 1536 give 2.
int64_t BytesToKb(int64_t bytes) { return (bytes + 512) / 1024; }

}  // namespace

ProgressRange ReadingRange(rb::TrbEngine& engine) {
  const rb::TrbCustomMake* make = AsMake(engine);
  // A counter limit takes precedence over locations, and ReadingPosition makes the same test.
  if (LimitedByCounter(engine)) return {0, make->CounterLimit()};
  rb::TrbTextLink* text = engine.TextLink();
  if (!text) return {};
  int64_t low = 0;
  int64_t high = 0;
  try {
    low = text->GetMinIndex();
    high = text->GetMaxIndex();
  } catch (...) {
    // The window must never break the run it watches; the engine reports its own failures.
    qCWarning(platform::lcDatabase) << "progress range unreadable:"
                                    << QString::fromStdString(platform::ErrorText(std::current_exception()));
    return {};
  }
  if (SegmentGauge(make)) {
    const int64_t size = make->SegmentSize();
    // One before the segment's first location, so the gauge starts empty. With low 1, size 100 and
    // segments 2 to 3, the range is 200 to 400.
    const int64_t first = low + make->FirstSegment() * size - 1;
    // The default last segment means no upper bound, so the range runs to the highest location.
    if (make->LastSegment() == rb::TrbCustomMake::kLastSegmentDefault) return Span(first, high);
    // The 64-bit 1 widens the sum before the multiplication, so a large segment number cannot
    // overflow int.
    return Span(first, low + (make->LastSegment() + int64_t{1}) * size - 1);
  }
  // Locations 1 to 50 give 0 to 50, leaving one step for each location.
  return Span(low - 1, high);
}

int ReadingPosition(rb::TrbEngine& engine) {
  if (LimitedByCounter(engine)) return AsMake(engine)->RecordCounter();
  return engine.Location();
}

int WritingPosition(rb::TrbEngine& engine) {
  const auto* words = dynamic_cast<const rb::TrbWordsDataSetLink*>(engine.WordsLink());
  return words ? words->RowsInserted() + words->RowsEdited() : 0;
}

int WritingMaximum(rb::TrbEngine& engine, ProgressRange reading) {
  // Words still in the cache plus rows already written: the total if no more text were to be read.
  int64_t total = int64_t{CachedWordCount(engine)} + WritingPosition(engine);
  const rb::TrbCustomMake* make = AsMake(engine);
  if (make && make->Segmented() && engine.TextLink()) {
    int64_t lastSegment = make->LastSegment();
    try {
      const int64_t low = engine.TextLink()->GetMinIndex();
      const int64_t high = engine.TextLink()->GetMaxIndex();
      // Caps the last segment at the one holding the highest location: low 1, high 950 and size
      // 100 give 949 / 100 = 9.
      lastSegment = std::min<int64_t>(lastSegment, (high - low) / make->SegmentSize());
    } catch (...) {
      // Without the range the run is taken to end in this segment.
      qCWarning(platform::lcDatabase) << "progress range unreadable:"
                                      << QString::fromStdString(platform::ErrorText(std::current_exception()));
      // Makes the comparison below false, so the total is not scaled up.
      lastSegment = make->Segment();
    }
    const int64_t span = int64_t{reading.maximum} - reading.minimum;
    const int64_t done = int64_t{ReadingPosition(engine)} - reading.minimum;
    // Scales by the share of text read while segments remain: 5000 rows after 250 of 1000
    // locations become 20,000. The tests on done and span also prevent a division by zero.
    if (make->Segment() < lastSegment && span > 0 && done > 0 && done < span) total = total * span / done;
  }
  return ToInt(total);
}

int CachedWordCount(rb::TrbEngine& engine) {
  auto* cache = engine.Cache();
  if (!cache) return 0;
  // Empty entries are counted in GetCount but are not words, so they are taken off.
  return std::max(0, cache->GetCount() - cache->GetCacheStats().emptyCount);
}

int64_t CacheMemoryKb(rb::TrbEngine& engine) { return engine.Cache() ? BytesToKb(engine.Cache()->MemoryInUse()) : 0; }

int64_t CachePeakMemoryKb(rb::TrbEngine& engine) {
  return engine.Cache() ? BytesToKb(engine.Cache()->PeakMemory()) : 0;
}

}  // namespace app
