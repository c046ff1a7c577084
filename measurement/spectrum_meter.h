#pragma once

#include <vector>

namespace measurement {

// What a spectrum of a steady square-wave tone shows about its aliases.
struct AliasReading {
    // The fundamental's peak amplitude, in the samples' own units.
    double fundamentalAmplitude = 0.0;
    // The strongest component that is no harmonic of the tone, in dB against the fundamental.
    double strongestAliasDb = 0.0;
    double strongestAliasHz = 0.0;
};

// Looks for alias tones between `lowHz` and `highHz` in `samples` of a tone of `toneHz`.
// Whatever lies on a whole multiple of the tone below half the sample rate is the tone's own
// and is passed over. The samples are weighted with a 7-term Blackman-Harris window, so the
// reading goes down to about -150 dB, where single-precision samples bottom out.
AliasReading measureAliases(const std::vector<float>& samples, int sampleRateHz, double toneHz,
                            double lowHz = 20.0, double highHz = 20000.0);

}  // namespace measurement
