#include "platform/sound/band_limited_step.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Table points per sample. Reading between points is linear; at this density the reading
// error stays near -110 dB of the step, far under the aliases the step is there to remove.
constexpr int kPointsPerSample = 256;

// Kernel cutoff in cycles per sample, and the Kaiser window's shape. Beta 9.5 puts the stop
// band some 95 dB down; over 32 taps that costs a transition band of about 0.19 cycles per
// sample, so the kernel passes up to about 0.355 (15.6 kHz at 44.1 kHz, the game's tones barely
// touched) and stops from 0.545, where whatever still folds back lands above 20 kHz.
constexpr double kCutoffCyclesPerSample = 0.45;
constexpr double kKaiserBeta = 9.5;

// The modified Bessel function I0, from its power series: sum of ((x/2)^k / k!)^2. Written out
// because not every standard library has std::cyl_bessel_i (the web edition's has not); for the
// window's arguments, up to kKaiserBeta, it has converged to double precision well within 60
// terms.
double besselI0(double x) {
    const double half = x / 2.0;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 60 && term > sum * 1e-18; ++k) {
        term *= (half / k) * (half / k);
        sum += term;
    }
    return sum;
}

double kernel(double offsetSamples) {
    const double halfWidth = BandLimitedStep::kHalfWidthSamples;
    if (std::abs(offsetSamples) >= halfWidth) {
        return 0.0;
    }
    const double argument = 2.0 * kCutoffCyclesPerSample * offsetSamples;
    const double sinc = argument == 0.0
                            ? 1.0
                            : std::sin(std::numbers::pi * argument) / (std::numbers::pi * argument);
    const double ratio = offsetSamples / halfWidth;
    const double window =
        besselI0(kKaiserBeta * std::sqrt(1.0 - ratio * ratio)) / besselI0(kKaiserBeta);
    return 2.0 * kCutoffCyclesPerSample * sinc * window;
}

}  // namespace

const BandLimitedStep& BandLimitedStep::shared() {
    static const BandLimitedStep step;
    return step;
}

BandLimitedStep::BandLimitedStep() {
    const int points = 2 * kHalfWidthSamples * kPointsPerSample;
    const double spacing = 1.0 / kPointsPerSample;
    table_.resize(points + 1);
    // Simpson's rule per table interval, then scaled so the step ends at exactly 1: a square
    // wave is a long sum of these steps, and any shortfall would build up as a DC drift.
    double sum = 0.0;
    for (int index = 0; index < points; ++index) {
        table_[index] = sum;
        const double left = -kHalfWidthSamples + index * spacing;
        sum += spacing / 6.0 *
               (kernel(left) + 4.0 * kernel(left + spacing / 2.0) + kernel(left + spacing));
    }
    table_[points] = sum;
    for (double& value : table_) {
        value /= sum;
    }
}

double BandLimitedStep::at(double offsetSamples) const {
    const double position = (offsetSamples + kHalfWidthSamples) * kPointsPerSample;
    if (position <= 0.0) {
        return 0.0;
    }
    const auto last = static_cast<double>(table_.size() - 1);
    if (position >= last) {
        return 1.0;
    }
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    return table_[index] + fraction * (table_[index + 1] - table_[index]);
}

}  // namespace platform
