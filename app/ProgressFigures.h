// The figures the index build's progress window shows, read from a running engine.
//
// Kept apart from the window so the rules (which range the reading gauge spans, how the writing
// total is estimated) sit in one place and read only what the engine already exposes.
#pragma once

#include <cstdint>

namespace rb {
class TrbEngine;
}

namespace app {

struct ProgressRange {
  int minimum = 0;
  int maximum = 0;
};

// The reading gauge's span: 0..CounterLimit for a make with a record limit; for a make with
// segments below a million locations, from just before its first segment to the end of its last
// (or MaxIndex when it runs to the last one); else from MinIndex - 1 to MaxIndex.
ProgressRange ReadingRange(rb::TrbEngine& engine);
// The record counter under a record limit, else the current location.
int ReadingPosition(rb::TrbEngine& engine);
// Rows inserted plus rows edited in the Words table.
int WritingPosition(rb::TrbEngine& engine);
// Rows the coming post will have written when done. A segmented make that is not in its last
// segment scales it up by how much of the reading is done, so the gauge does not fill early.
int WritingMaximum(rb::TrbEngine& engine, ProgressRange reading);
// Words in the cache that have a record set (omit words have none); never negative.
int CachedWordCount(rb::TrbEngine& engine);
// The cache's memory in whole KB, rounded; 0 without a cache.
int64_t CacheMemoryKb(rb::TrbEngine& engine);
int64_t CachePeakMemoryKb(rb::TrbEngine& engine);

}  // namespace app
