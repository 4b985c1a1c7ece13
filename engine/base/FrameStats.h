#pragma once
// The run's own frame statistics: per frame the processor time spent in
// update and in draw, and the heap allocations made, gathered into
// histograms (fixed memory, nothing allocated per frame) after a warm-up.
// The Director feeds it every frame; --stats and the benchmarks read it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  // Frames before this are loading and first-use uploads, not play.
  static constexpr std::uint64_t kWarmUpFrames = 120;
  static constexpr int kWorstKept = 5;

  static FrameStats& shared();
  FrameStats();

  // Frame boundaries, called by the Director.
  void beginFrame();
  void beginDraw();
  void endFrame();

  // Forgets everything measured; the next frame is frame 1 again.
  void reset(std::uint64_t warmUpFrames = kWarmUpFrames);

  struct Worst {
    std::uint64_t frame = 0;
    double ms = 0.0;
    double updateMs = 0.0;
    double drawMs = 0.0;
    std::uint64_t heapCalls = 0;
  };
  struct Summary {
    std::uint64_t frames = 0;  // measured (after the warm-up)
    std::uint64_t warmUpFrames = 0;
    double frameMsMedian = 0, frameMsP99 = 0, frameMsMax = 0;
    double updateMsMedian = 0, updateMsP99 = 0, updateMsMax = 0;
    double drawMsMedian = 0, drawMsP99 = 0, drawMsMax = 0;
    std::uint64_t heapCallsMedian = 0, heapCallsP99 = 0, heapCallsMax = 0;
    std::vector<Worst> worst;  // slowest first
  };
  Summary summary() const;
  // The --stats report: a few lines, ending with a newline.
  static std::string format(const Summary& s);

 private:
  // Times in microsecond bins up to ~65 ms, then one overflow bin (the max is
  // kept exactly); heap calls one bin each up to 4095.
  static constexpr std::size_t kTimeBins = 65536;
  static constexpr std::size_t kHeapBins = 4096;
  struct Histogram {
    std::vector<std::uint32_t> bins;
    double max = 0.0;
    void add(double value, std::size_t bin);
    double quantile(double q, double binWidth) const;
    void clear();
  };

  std::uint64_t warmUp_ = kWarmUpFrames;
  std::uint64_t frame_ = 0;
  std::uint64_t measured_ = 0;
  std::uint64_t start_ = 0, drawStart_ = 0;
  std::uint64_t heapAtStart_ = 0;
  bool inFrame_ = false;
  bool drawing_ = false;
  Histogram total_, update_, draw_, heap_;
  std::array<Worst, kWorstKept> worst_{};
  int worstCount_ = 0;
};

}  // namespace engine
