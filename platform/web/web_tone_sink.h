#pragma once

#include <memory>
#include <vector>

#include "platform/sound/synthesizer.h"
#include "platform/sound/tone_sink.h"
#include "platform/web/sample_output.h"

namespace platform::web {

// Plays the tone timeline through WebAudio: the project's synthesizer renders each tone as it
// is placed, and the page schedules the samples at their exact frames on the audio clock, a
// short lead behind the timeline. Everything up to a tone's last edges is rendered at once;
// those last edges, which the next tone may still join, are rendered when it comes or, if none
// does, by one flush just after the tone ends. A run of tones starts the synthesizer afresh, so
// a quiet game renders nothing and schedules nothing.
class WebToneSink : public ToneSink {
  public:
    // Samples go to `output` in buffers of at most `largestBufferSamples`, or as they come
    // with 0.
    WebToneSink(SampleOutput& output, int sampleRateHz, std::size_t largestBufferSamples = 0);

    void play(const ScheduledTone& tone) override;
    void stopAt(Nanoseconds moment) override;
    // Renders whatever is left of the run once its last tone has died away.
    void flush();

  private:
    void renderUpTo(std::int64_t sample);

    SampleOutput& output_;
    int sampleRateHz_;
    std::size_t largestBufferSamples_;
    std::unique_ptr<Synthesizer> synthesizer_;
    std::vector<float> buffer_;
};

}  // namespace platform::web
