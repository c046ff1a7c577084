/*
 * Compares the aliasing of three square waves and times the synthesizer. For each pair of sample
 * rate and frequency, the synthesizer, a plain sign-of-phase square and a polyBLEP square each
 * render the same number of samples at the same level, and one meter reads them all. Rows are
 * printed as they are measured, while the worst value of each column is kept for the table. Only
 * the synthesizer's alias level is held to a limit; the other figures are there for comparison.
 */
#include "bench/sound_quality.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "measurement/spectrum_meter.h"
#include "platform/sound/synthesizer.h"

namespace {

// Rendered first and thrown away, so that the tone's onset stays out of the measured stretch,
// which would otherwise show up as extra spectrum.
constexpr std::size_t kSettleSamples = 8192;
constexpr std::size_t kStretchSamples = 65536;
constexpr double kLevel = platform::Synthesizer::kAmplitude;

std::vector<float> synthesized(int sampleRateHz, int frequencyHz) {
    platform::Synthesizer synthesizer(sampleRateHz);
    // One tone from time 0, long enough to sound through both the settling samples and the
    // measured stretch.
    synthesizer.schedule({frequencyHz, 0, 1000});
    std::vector<float> samples(kSettleSamples + kStretchSamples);
    synthesizer.render(samples.data(), samples.size());
    return {samples.begin() + kSettleSamples, samples.end()};
}

// The square wave as a plain sign of the phase: every edge lands on a whole sample.
std::vector<float> naive(int sampleRateHz, int frequencyHz) {
    std::vector<float> samples(kStretchSamples);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // At 48000 Hz a 5000 Hz tone has 4.8 samples to each half cycle. Samples 0 to 4 come out
        // high and 5 to 9 low, but 20 to 23 are a run of only four, and that uneven rounding is
        // what aliases.
        const double cycles = static_cast<double>(index) * frequencyHz / sampleRateHz;
        samples[index] = static_cast<float>(cycles - std::floor(cycles) < 0.5 ? kLevel : -kLevel);
    }
    return samples;
}

// The usual cheap fix: a two-sample polynomial smoothing each edge.
double polyBlep(double phase, double increment) {
    // Just after an edge: t runs from 0 to 1 and the correction from -1 up to 0.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    // Just before an edge: t runs from -1 to 0 and the correction from 0 up to 1.
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

std::vector<float> polyBlepSquare(int sampleRateHz, int frequencyHz) {
    const double increment = static_cast<double>(frequencyHz) / sampleRateHz;
    std::vector<float> samples(kStretchSamples);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double cycles = static_cast<double>(index) * increment;
        const double phase = cycles - std::floor(cycles);
        // Half a cycle on, so that the falling edge at phase 0.5 lands on 0, where polyBlep looks
        // for an edge; its correction is subtracted because the step goes down. At phase 0 the sum
        // is 1 - 1 - 0 = 0, midway between the levels. The largest increment used here, 10000 /
        // 44100 or about 0.23, is below a quarter, so the two corrections never overlap.
        const double shifted = phase + 0.5 - std::floor(phase + 0.5);
        const double value =
            (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, increment) - polyBlep(shifted, increment);
        samples[index] = static_cast<float>(kLevel * value);
    }
    return samples;
}

// "none" when every alias falls on a harmonic and nothing else rises above the meter's floor.
double printAlias(const std::vector<float>& samples, int sampleRateHz, int frequencyHz) {
    const double db =
        measurement::measureAliases(samples, sampleRateHz, frequencyHz).strongestAliasDb;
    // Only the printed text changes; the caller still gets the number for its worst case.
    if (db < -160.0) {
        std::printf(" %10s", "none");
    } else {
        std::printf(" %10.1f", db);
    }
    return db;
}

// Seconds of rendering per second of sound, for a run of game-like tones.
double costShareOfOneCore(int sampleRateHz, int frequencyHz) {
    constexpr int kSeconds = 20;
    platform::Synthesizer synthesizer(sampleRateHz);
    // Counts 400 sub-ticks to a second: 20 * 400 / 22 gives 363 tones placed end to end, 7986 of
    // the 8000 sub-ticks. All are scheduled before the clock starts, so only rendering is timed.
    for (int tone = 0; tone < kSeconds * 400 / 22; ++tone) {
        synthesizer.schedule({frequencyHz, tone * 22 * platform::kNanosecondsPerSubTick, 22});
    }
    std::vector<float> buffer(512);
    const auto before = std::chrono::steady_clock::now();
    // Whole buffers only, so the last may run past the end: 882000 samples at 44100 Hz take 1723
    // buffers of 512.
    for (int rendered = 0; rendered < kSeconds * sampleRateHz;
         rendered += static_cast<int>(buffer.size())) {
        synthesizer.render(buffer.data(), buffer.size());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - before;
    return spent.count() / kSeconds;
}

}  // namespace

void printSoundQualityFigures(bench::FigureTable& table) {
    // Decibel readings are negative, so the running maxima start far below them; a start at 0
    // would hide every reading.
    double oursWorstDb = -1000;
    double naiveWorstDb = -1000;
    double polyBlepWorstDb = -1000;
    double costWorst = 0;
    std::printf("Sound: strongest alias 20 Hz-20 kHz, dB under the fundamental\n");
    std::printf(
        "  (aliases that fall exactly on a harmonic, as all do for 1000 Hz at 48 kHz,\n"
        "   are not counted; the meter reads down to about -150 dB)\n");
    std::printf("  %8s %9s %10s %10s %10s %15s\n", "rate Hz", "tone Hz", "ours", "naive",
                "polyBLEP", "ours, of 1 core");
    for (const int sampleRateHz : {48000, 44100}) {
        // At 48 kHz the third harmonic of 10000 Hz, 30000 Hz, folds back to 18000 Hz, which is
        // audible and no multiple of the tone, so it counts as an alias.
        for (const int frequencyHz : {1000, 5000, 9000, 10000}) {
            std::printf("  %8d %9d", sampleRateHz, frequencyHz);
            oursWorstDb = std::max(oursWorstDb, printAlias(synthesized(sampleRateHz, frequencyHz),
                                                           sampleRateHz, frequencyHz));
            naiveWorstDb = std::max(naiveWorstDb, printAlias(naive(sampleRateHz, frequencyHz),
                                                             sampleRateHz, frequencyHz));
            polyBlepWorstDb = std::max(
                polyBlepWorstDb,
                printAlias(polyBlepSquare(sampleRateHz, frequencyHz), sampleRateHz, frequencyHz));
            const double cost = costShareOfOneCore(sampleRateHz, frequencyHz);
            costWorst = std::max(costWorst, cost);
            std::printf(" %14.3f%%\n", 100.0 * cost);
            // The row has no later output to push it out while the next pair is being measured.
            std::fflush(stdout);
        }
    }
    table.beginPart("5. Sound quality",
                    "the synthesizer, a naive square and a two-point polyBLEP rendered at 1000, "
                    "5000, 9000 and 10000 Hz at 48 and 44.1 kHz, 65536 samples each; the alias "
                    "meter's strongest component 20 Hz-20 kHz off the harmonics, in dB under the "
                    "fundamental; cost = render time of 20 s of one-tick tones / 20 s");
    table.add({"strongest alias, ours (worst of 8)", bench::format("%.1f dB", oursWorstDb),
               "<= -60 dB", oursWorstDb <= -60.0});
    table.add({"strongest alias, naive square (worst of 8)", bench::format("%.1f dB", naiveWorstDb),
               "", std::nullopt});
    table.add({"strongest alias, polyBLEP (worst of 8)", bench::format("%.1f dB", polyBlepWorstDb),
               "", std::nullopt});
    table.add({"synthesizer cost, share of one core (worst)",
               bench::format("%.3f %%", 100 * costWorst), "", std::nullopt});
}
