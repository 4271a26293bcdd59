#include "imaging/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imaging {

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kMiddleBits = 8;  // extra precision kept between the two passes

// For each target position along one axis, the source positions that feed it and their weights
// (summing to kWeightOne).
struct AxisWeights {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> offset;
  std::vector<int32_t> weights;
};

AxisWeights WeightsFor(int sourceSize, int rectStart, int rectSize, int targetSize) {
  AxisWeights axis;
  const int from = std::max(0, rectStart);
  const int to = static_cast<int>(std::min<int64_t>(targetSize, int64_t{rectStart} + rectSize));
  const double scale = static_cast<double>(sourceSize) / rectSize;  // source pixels per target pixel
  std::vector<double> raw;
  for (int t = from; t < to; ++t) {
    const double u = t - rectStart;
    raw.clear();
    int first = 0;
    if (scale >= 1.0) {
      // Area average: the span [u, u + 1) of the rect covers [a, b) of the source.
      const double a = u * scale, b = std::min<double>((u + 1) * scale, sourceSize);
      first = std::min(static_cast<int>(a), sourceSize - 1);
      const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(b)) - 1);
      for (int s = first; s <= last; ++s) raw.push_back(std::min<double>(s + 1, b) - std::max<double>(s, a));
    } else {
      const double centre = (u + 0.5) * scale - 0.5;
      const double base = std::floor(centre);
      const double frac = centre - base;
      const int i0 = static_cast<int>(base);
      const int lo = std::clamp(i0, 0, sourceSize - 1), hi = std::clamp(i0 + 1, 0, sourceSize - 1);
      first = lo;
      if (hi == lo)
        raw.push_back(1.0);
      else {
        raw.push_back(1.0 - frac);
        raw.push_back(frac);
      }
    }
    double sum = 0;
    for (double w : raw) sum += w;
    if (raw.empty() || sum <= 0) {
      raw.assign(1, 1.0);
      sum = 1.0;
    }
    axis.first.push_back(first);
    axis.count.push_back(static_cast<int>(raw.size()));
    axis.offset.push_back(static_cast<int>(axis.weights.size()));
    int total = 0;
    size_t biggest = axis.weights.size();
    for (double w : raw) {
      const int32_t fixed = static_cast<int32_t>(std::lround(w / sum * kWeightOne));
      if (axis.weights.size() == biggest || fixed > axis.weights[biggest]) biggest = axis.weights.size();
      axis.weights.push_back(fixed);
      total += fixed;
    }
    axis.weights[biggest] += kWeightOne - total;  // rounding error goes to the heaviest tap
  }
  return axis;
}

void ResampleRow(const uint8_t* in, const AxisWeights& across, uint16_t* out) {
  const int outW = static_cast<int>(across.first.size());
  constexpr int kShift = kWeightBits - kMiddleBits;
  for (int t = 0; t < outW; ++t, out += 3) {
    const int32_t* w = &across.weights[across.offset[t]];
    const uint8_t* p = in + static_cast<size_t>(across.first[t]) * 3;
    int32_t r = 0, g = 0, b = 0;
    for (int k = 0; k < across.count[t]; ++k, p += 3) {
      r += w[k] * p[0];
      g += w[k] * p[1];
      b += w[k] * p[2];
    }
    out[0] = static_cast<uint16_t>((r + (1 << (kShift - 1))) >> kShift);
    out[1] = static_cast<uint16_t>((g + (1 << (kShift - 1))) >> kShift);
    out[2] = static_cast<uint16_t>((b + (1 << (kShift - 1))) >> kShift);
  }
}

}  // namespace

void DrawStretched(const RgbImage& source, RgbImage& target, const DrawRect& rect) {
  if (source.Empty() || target.Empty() || rect.width <= 0 || rect.height <= 0) return;
  const AxisWeights across = WeightsFor(source.Width(), rect.left, rect.width, target.Width());
  const AxisWeights down = WeightsFor(source.Height(), rect.top, rect.height, target.Height());
  const int outW = static_cast<int>(across.first.size());
  const int outH = static_cast<int>(down.first.size());
  if (outW == 0 || outH == 0) return;
  const int outLeft = std::max(0, rect.left);
  const int outTop = std::max(0, rect.top);

  // Rows are resampled across one at a time and summed down straight away, so memory stays a few
  // rows however tall the source is; the row shared by two neighbouring target rows is kept.
  const size_t rowValues = static_cast<size_t>(outW) * 3;
  std::vector<uint16_t> scratch(rowValues), cached(rowValues);
  int cachedRow = -1;
  std::vector<int32_t> sums(rowValues);
  for (int t = 0; t < outH; ++t) {
    std::fill(sums.begin(), sums.end(), 0);
    const int32_t* w = &down.weights[down.offset[t]];
    for (int k = 0; k < down.count[t]; ++k) {
      const int sy = down.first[t] + k;
      const uint16_t* row = cached.data();
      if (sy != cachedRow) {
        ResampleRow(source.Row(sy), across, scratch.data());
        row = scratch.data();
        if (k + 1 == down.count[t]) {  // the last row of one target row is often the first of the next
          std::swap(scratch, cached);
          cachedRow = sy;
          row = cached.data();
        }
      }
      for (size_t i = 0; i < rowValues; ++i) sums[i] += w[k] * row[i];
    }
    uint8_t* out = target.Row(outTop + t) + static_cast<size_t>(outLeft) * 3;
    constexpr int kShift = kWeightBits + kMiddleBits;
    for (size_t i = 0; i < rowValues; ++i) {
      out[i] = static_cast<uint8_t>(std::min(255, (sums[i] + (1 << (kShift - 1))) >> kShift));
    }
  }
}

}  // namespace imaging
