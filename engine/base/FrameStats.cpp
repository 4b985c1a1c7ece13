#include "engine/base/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/base/HeapCounter.h"

namespace engine {

namespace {
std::uint64_t nowNs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}
}  // namespace

FrameStats& FrameStats::shared() {
  static FrameStats stats;
  return stats;
}

// Each histogram gets one bin beyond its range for overflow. The bins are sized once here, so add
// never has to grow them.
FrameStats::FrameStats() {
  total_.bins.assign(kTimeBins + 1, 0);
  update_.bins.assign(kTimeBins + 1, 0);
  draw_.bins.assign(kTimeBins + 1, 0);
  heap_.bins.assign(kHeapBins + 1, 0);
}

// The clamp sends a 70000 microsecond frame to the last time bin, 65536, while max still keeps
// 70000 exactly. The bins must not be empty, or size() - 1 would wrap.
void FrameStats::Histogram::add(double value, std::size_t bin) {
  bin = std::min(bin, bins.size() - 1);
  ++bins[bin];
  max = std::max(max, value);
}

double FrameStats::Histogram::quantile(double q, double binWidth) const {
  std::uint64_t n = 0;
  for (std::uint32_t b : bins) n += b;
  if (n == 0) return 0.0;
  // The smallest value with at least q of the frames at or below it.
  const auto rank = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(n)));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    seen += bins[i];
    // A rank of 0 would be met by the first bin even if it were empty, so the rank is at least 1.
    if (seen >= std::max<std::uint64_t>(rank, 1)) {
      if (i + 1 == bins.size()) return max;  // overflow bin
      // The bin centre stands for its samples but must not exceed the real maximum: a lone 10.2 in
      // bin 10 has the centre 10.5 and gives 10.2.
      return std::min(max, (static_cast<double>(i) + 0.5) * binWidth);
    }
  }
  return max;
}

// Zeroes the counts but keeps the number of bins, which add and quantile depend on.
void FrameStats::Histogram::clear() {
  std::fill(bins.begin(), bins.end(), 0);
  max = 0.0;
}

// A frame in progress is dropped as well: with inFrame_ cleared, its endFrame does nothing.
void FrameStats::reset(std::uint64_t warmUpFrames) {
  warmUp_ = warmUpFrames;
  frame_ = measured_ = 0;
  inFrame_ = drawing_ = false;
  total_.clear();
  update_.clear();
  draw_.clear();
  heap_.clear();
  worst_ = {};
  worstCount_ = 0;
}

void FrameStats::beginFrame() {
  ++frame_;
  inFrame_ = true;
  drawing_ = false;
  heapAtStart_ = heap::allocations();
  // Both times start equal; drawStart_ counts only once beginDraw has set drawing_.
  start_ = drawStart_ = nowNs();
}

void FrameStats::beginDraw() {
  if (!inFrame_) return;
  drawing_ = true;
  drawStart_ = nowNs();
}

void FrameStats::endFrame() {
  if (!inFrame_) return;
  // The clock is read before any bookkeeping, so the cost of filing the sample stays out of the
  // frame's own time.
  const std::uint64_t end = nowNs();
  const std::uint64_t calls = heap::allocations() - heapAtStart_;
  inFrame_ = false;
  // Warm-up frames advance frame_ but leave no sample: with a warm-up of 120, frame 121 is the
  // first one measured.
  if (frame_ <= warmUp_) return;
  // A frame without beginDraw counts wholly as update, with a draw time of zero.
  const std::uint64_t drawStart = drawing_ ? drawStart_ : end;
  const double totalUs = static_cast<double>(end - start_) / 1000.0;
  const double updateUs = static_cast<double>(drawStart - start_) / 1000.0;
  const double drawUs = static_cast<double>(end - drawStart) / 1000.0;
  ++measured_;
  // Bins are one microsecond wide, so cutting off the fraction gives the index: 16667.4 goes to
  // bin 16667.
  total_.add(totalUs, static_cast<std::size_t>(totalUs));
  update_.add(updateUs, static_cast<std::size_t>(updateUs));
  draw_.add(drawUs, static_cast<std::size_t>(drawUs));
  heap_.add(static_cast<double>(calls), static_cast<std::size_t>(calls));

  const Worst w{frame_, totalUs / 1000.0, updateUs / 1000.0, drawUs / 1000.0, calls};
  // Once the list is full, its last entry is the least slow, so only a strictly slower frame
  // replaces it; on a tie the earlier frame stays.
  if (worstCount_ < kWorstKept) {
    worst_[static_cast<std::size_t>(worstCount_++)] = w;
  } else if (w.ms > worst_[kWorstKept - 1].ms) {
    worst_[kWorstKept - 1] = w;
  } else {
    return;
  }
  // Keeps the slowest first, which the comparison with the last entry relies on next time.
  std::sort(worst_.begin(), worst_.begin() + worstCount_,
            [](const Worst& a, const Worst& b) { return a.ms > b.ms; });
}

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = measured_;
  s.warmUpFrames = warmUp_;
  if (measured_ == 0) return s;
  const double ms = 1.0 / 1000.0;  // bins are microseconds
  s.frameMsMedian = total_.quantile(0.5, 1.0) * ms;
  s.frameMsP99 = total_.quantile(0.99, 1.0) * ms;
  s.frameMsMax = total_.max * ms;
  s.updateMsMedian = update_.quantile(0.5, 1.0) * ms;
  s.updateMsP99 = update_.quantile(0.99, 1.0) * ms;
  s.updateMsMax = update_.max * ms;
  s.drawMsMedian = draw_.quantile(0.5, 1.0) * ms;
  s.drawMsP99 = draw_.quantile(0.99, 1.0) * ms;
  s.drawMsMax = draw_.max * ms;
  // Heap bins hold whole counts; the bin centre rounds back to the count.
  s.heapCallsMedian = static_cast<std::uint64_t>(heap_.quantile(0.5, 1.0));
  s.heapCallsP99 = static_cast<std::uint64_t>(heap_.quantile(0.99, 1.0));
  s.heapCallsMax = static_cast<std::uint64_t>(heap_.max);
  s.worst.assign(worst_.begin(), worst_.begin() + worstCount_);
  return s;
}

std::string FrameStats::format(const Summary& s) {
  char line[256];
  std::string out;
  std::snprintf(line, sizeof line, "frame stats: %llu frames measured (after the first %llu)\n",
                static_cast<unsigned long long>(s.frames), static_cast<unsigned long long>(s.warmUpFrames));
  out += line;
  if (s.frames == 0) return out;
  const auto row = [&](const char* name, double median, double p99, double max) {
    std::snprintf(line, sizeof line, "  %-7s median %.3f ms, p99 %.3f ms, max %.3f ms\n", name, median, p99,
                  max);
    out += line;
  };
  row("frame", s.frameMsMedian, s.frameMsP99, s.frameMsMax);
  row("update", s.updateMsMedian, s.updateMsP99, s.updateMsMax);
  row("draw", s.drawMsMedian, s.drawMsP99, s.drawMsMax);
  std::snprintf(line, sizeof line, "  heap    median %llu calls, p99 %llu, max %llu calls a frame\n",
                static_cast<unsigned long long>(s.heapCallsMedian),
                static_cast<unsigned long long>(s.heapCallsP99),
                static_cast<unsigned long long>(s.heapCallsMax));
  out += line;
  for (const Worst& w : s.worst) {
    std::snprintf(line, sizeof line,
                  "  worst   frame %llu: %.3f ms (update %.3f, draw %.3f), %llu heap calls\n",
                  static_cast<unsigned long long>(w.frame), w.ms, w.updateMs, w.drawMs,
                  static_cast<unsigned long long>(w.heapCalls));
    out += line;
  }
  return out;
}

}  // namespace engine
