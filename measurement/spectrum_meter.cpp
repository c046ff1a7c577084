/*
 * Measures how strong the aliases of a steady tone are. The samples are windowed, padded with
 * zeros and transformed in place, and the tone's own peak is read first, because every other level
 * is given in dB against it. The remaining bins in the requested band are then scanned, those
 * close to a harmonic are passed over, and the strongest one left is kept.
 */
#include "measurement/spectrum_meter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace measurement {
namespace {

// In-place radix-2 FFT; `values.size()` is a power of two.
void transform(std::vector<std::complex<double>>& values) {
    const std::size_t size = values.size();
    for (std::size_t index = 1, reversed = 0; index < size; ++index) {
        // Adds one to `reversed` from the top bit down, carrying towards the low bits: for size 8
        // it runs 0, 4, 2, 6, 1, 5, 3, 7.
        std::size_t bit = size >> 1;
        for (; (reversed & bit) != 0; bit >>= 1) {
            reversed ^= bit;
        }
        reversed ^= bit;
        // Each pair is swapped only when met from its lower index; a second swap would undo the
        // first.
        if (index < reversed) {
            std::swap(values[index], values[reversed]);
        }
    }
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        for (std::size_t first = 0; first < size; first += length) {
            for (std::size_t offset = 0; offset < length / 2; ++offset) {
                const std::complex<double> twiddle = std::polar(1.0, angle * offset);
                const std::complex<double> even = values[first + offset];
                const std::complex<double> odd = values[first + offset + length / 2] * twiddle;
                values[first + offset] = even + odd;
                values[first + offset + length / 2] = even - odd;
            }
        }
    }
}

// The 7-term Blackman-Harris window: sidelobes near -180 dB, so that the fundamental's own
// leakage stays far under the quietest alias worth reporting. Its main lobe is 8 bins wide
// either side.
double blackmanHarris(std::size_t index, std::size_t count) {
    constexpr double kTerms[] = {0.27105140069342, 0.43329793923448, 0.21812299954311,
                                 0.06592544638803, 0.01081174209837, 0.00077658482522,
                                 0.00001388721735};
    const double phase =
        2.0 * std::numbers::pi * static_cast<double>(index) / static_cast<double>(count - 1);
    // The alternating signs make all terms add up to about 1 mid-window, where the phase is pi,
    // and nearly cancel at both ends.
    double weight = 0.0;
    double sign = 1.0;
    for (int term = 0; term < 7; ++term) {
        weight += sign * kTerms[term] * std::cos(term * phase);
        sign = -sign;
    }
    return weight;
}

}  // namespace

AliasReading measureAliases(const std::vector<float>& samples, int sampleRateHz, double toneHz,
                            double lowHz, double highHz) {
    // Padded to four times the length, so that a component between two bins still shows at
    // nearly its full height.
    std::size_t size = 1;
    // 1000 samples need at least 4000 places and so get 4096; those past the samples stay zero.
    while (size < 4 * samples.size()) {
        size <<= 1;
    }
    std::vector<std::complex<double>> spectrum(size);
    double windowSum = 0.0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double weight = blackmanHarris(index, samples.size());
        spectrum[index] = samples[index] * weight;
        windowSum += weight;
    }
    transform(spectrum);

    // Padding narrows the bins but not the lobe, which depends on the sample count: 1000 samples
    // at 48000 Hz give bins of 11.7 Hz and a lobeHz of 432.
    const double binHz = static_cast<double>(sampleRateHz) / static_cast<double>(size);
    // A little more than the window's main lobe is kept clear around each harmonic.
    const double lobeHz = 9.0 * sampleRateHz / static_cast<double>(samples.size());
    const double nyquistHz = sampleRateHz / 2.0;
    auto magnitudeAt = [&](std::size_t bin) { return std::abs(spectrum[bin]); };

    double fundamental = 0.0;
    for (auto bin = static_cast<std::size_t>((toneHz - lobeHz) / binHz);
         bin * binHz <= toneHz + lobeHz; ++bin) {
        fundamental = std::max(fundamental, magnitudeAt(bin));
    }
    // A sine of amplitude A peaks at A * windowSum / 2, hence the factor 2. The -400 dB at 0 Hz
    // stays if no bin beats it.
    AliasReading reading{2.0 * fundamental / windowSum, -400.0, 0.0};
    const auto lastBin = std::min(static_cast<std::size_t>(highHz / binHz), size / 2);
    for (auto bin = static_cast<std::size_t>(std::ceil(lowHz / binHz)); bin <= lastBin; ++bin) {
        const double hz = bin * binHz;
        const double nearestMultiple = std::round(hz / toneHz) * toneHz;
        // For a 1000 Hz tone, 2990 Hz is nearest to 3000 and is skipped. Multiples from half the
        // sample rate up cannot appear there unfolded, so they excuse nothing.
        if (nearestMultiple > 0.0 && nearestMultiple < nyquistHz &&
            std::abs(hz - nearestMultiple) <= lobeHz) {
            continue;
        }
        // The floor of 1e-300 keeps the logarithm finite for an empty bin.
        const double db = 20.0 * std::log10(std::max(magnitudeAt(bin), 1e-300) / fundamental);
        if (db > reading.strongestAliasDb) {
            reading.strongestAliasDb = db;
            reading.strongestAliasHz = hz;
        }
    }
    return reading;
}

}  // namespace measurement
