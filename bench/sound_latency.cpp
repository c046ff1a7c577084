/*
 * Measures how late a tone leaves for the sound device. Tones are handed to the sink one by one at
 * the current moment, while an observer notes when each rendered buffer was done and whether it
 * held sound. Only after the sink is closed are the two lists, both in time order, walked together
 * to pair a tone with its first sounding buffer. The differences give the median and largest
 * figures for the table.
 */
#include "bench/sound_latency.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/statistics.h"
#include "platform/posix/system_clock.h"
#include "platform/sdl/sdl_tone_sink.h"

namespace bench {
namespace {

constexpr int kTones = 40;
constexpr const char* kDiskFile = "/tmp/kazootron-bench-latency.raw";

struct RenderedBuffer {
    platform::Nanoseconds renderedAt = 0;
    bool sounding = false;  // any sample away from zero
};

}  // namespace

void measureSoundLatency(FigureTable& table) {
    table.beginPart(
        "6. Sound latency",
        "SdlToneSink on SDL's disk driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=/tmp/...), "
        "40 tones of 1 tick each placed at clock.now() and handed over at once, 80-700 ms apart "
        "(some after the device has been let go); "
        "a render observer notes the clock after each buffer; latency = end of rendering of the "
        "first buffer with a sample of the tone - the tone's start");
    // Set before the sink opens, because SDL reads its driver choice when audio starts; the 1
    // replaces values already in the environment.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", kDiskFile, 1);
    platform::SystemClock clock;
    std::string whyNot;
    std::unique_ptr<platform::SdlToneSink> sink =
        platform::SdlToneSink::open(clock, "KAZOOTRON", whyNot);
    if (!sink || !sink->waitUntilAnswered(std::chrono::seconds(5))) {
        table.add({"no SDL disk device: " + (sink ? sink->silenceNotice() : whyNot), "-",
                   "<= 45 ms", false});
        return;
    }
    std::vector<RenderedBuffer> buffers;
    // Room is taken beforehand so that noting a buffer never reallocates; once the reserve is
    // full, later buffers are dropped.
    buffers.reserve(200'000);
    sink->setRenderObserver([&buffers](platform::Nanoseconds renderedAt, std::int64_t,
                                       const float* samples, std::size_t count) {
        bool sounding = false;
        for (std::size_t index = 0; index < count && !sounding; ++index) {
            sounding = std::fabs(samples[index]) > 1e-6F;
        }
        if (buffers.size() < buffers.capacity()) {
            buffers.push_back({renderedAt, sounding});
        }
    });
    std::mt19937 chance(12345);
    // Gaps past the sink's rest (a quarter of a second of quiet) too, so that some tones find the
    // device closed and open it again, as the first tone of a turn does.
    std::uniform_int_distribution<int> gapMs(80, 700);
    clock.sleepUntil(clock.now() + 200'000'000);
    std::vector<platform::Nanoseconds> starts;
    for (int tone = 0; tone < kTones; ++tone) {
        const platform::Nanoseconds start = clock.now();
        sink->play({1000, start, platform::kSubTicksPerTick});
        starts.push_back(start);
        clock.sleepUntil(start + gapMs(chance) * 1'000'000LL);
    }
    clock.sleepUntil(clock.now() + 100'000'000);
    // The observer refers to the local buffers, so it is detached before they are read. Rate and
    // latency are asked for while the sink still exists, and the file is removed after the sink
    // that writes it has gone.
    sink->setRenderObserver({});
    const int sampleRateHz = sink->sampleRateHz();
    const double designMs = static_cast<double>(sink->latency()) / 1e6;
    sink.reset();
    std::remove(kDiskFile);

    std::vector<double> latencyMs;
    std::size_t next = 0;
    for (const platform::Nanoseconds start : starts) {
        // A buffer done before the start cannot hold this tone, and silent ones are passed over.
        // With a start at 1000 ms and buffers done at 990, 1010 (silent) and 1021 ms, the latency
        // is 21 ms.
        while (next < buffers.size() &&
               (buffers[next].renderedAt < start || !buffers[next].sounding)) {
            ++next;
        }
        // Tones without a buffer add no sample, so the count in the median's row can be below 40.
        if (next == buffers.size()) {
            break;
        }
        latencyMs.push_back(static_cast<double>(buffers[next].renderedAt - start) / 1e6);
        // Past this tone's own buffers.
        while (next < buffers.size() && buffers[next].sounding) {
            ++next;
        }
    }
    if (latencyMs.empty()) {
        table.add({"no tone reached the device", "-", "<= 45 ms", false});
        return;
    }
    table.add({format("device rate, the sink's set latency"),
               format("%d Hz, %.1f ms", sampleRateHz, designMs), "", std::nullopt});
    const double median = percentile(latencyMs, 0.5);
    const double worst = largest(latencyMs);
    table.add({format("latency to the device, median of %zu", latencyMs.size()),
               format("%.1f ms", median), "<= 45 ms", median <= 45.0});
    table.add(
        {"latency to the device, largest", format("%.1f ms", worst), "<= 45 ms", worst <= 45.0});
}

}  // namespace bench
