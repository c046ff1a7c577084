#pragma once

#include <vector>

namespace platform {

// A unit step as a sound card can reproduce it: the running integral of a windowed-sinc low-pass
// kernel, tabulated finely enough that reading it at any fraction of a sample stays clean. Each
// edge of a square wave is drawn as one of these, so the wave carries almost nothing above half
// the sample rate that could fold back as an audible alias tone.
class BandLimitedStep {
  public:
    // The step rises over this many samples either side of its position (32 taps in all).
    static constexpr int kHalfWidthSamples = 16;

    // The one shared table; building it takes a moment, so it is built once.
    static const BandLimitedStep& shared();

    // The step's value `offsetSamples` after its position: 0 before -kHalfWidthSamples, 1 from
    // +kHalfWidthSamples on, and one half at the position itself.
    double at(double offsetSamples) const;

  private:
    BandLimitedStep();

    std::vector<double> table_;
};

}  // namespace platform
