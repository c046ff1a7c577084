/*
 * Runs a show on a fresh test back end; a listener set before the show starts pairs each logged
 * tone with a copy of the screen as it stands at that moment.
 */
#include "support/tone_frames.h"

#include "platform/testing/test_back_end.h"

namespace testsupport {
std::vector<ToneFrame> recordToneFrames(Show show, const game::GameState& before,
                                        std::uint32_t generatorState) {
    platform::testing::TestBackEnd backEnd;
    std::vector<ToneFrame> frames;
    backEnd.toneLog.setListener([&](const platform::testing::LoggedTone& tone) {
        frames.push_back({tone, backEnd.console.screen()});
    });
    backEnd.console.generator().setState(generatorState);

    game::Context context{backEnd.console, before};
    show(context);
    return frames;
}

}  // namespace testsupport
