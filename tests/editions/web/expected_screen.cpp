// The terminal edition's screens that the browser tests compare the page with, as JSON in the
// page's own shape (text, foreground, background, cursor): the game run on the test back end,
// whose screen model is what the terminal shows cell for cell.
//
//   kazootron_web_expected_screen title
//   kazootron_web_expected_screen creation SECONDS_SINCE_MIDNIGHT NAME COLOUR
//   kazootron_web_expected_screen replay RECORDING_FILE
//   kazootron_web_expected_screen typing CASE_NAME
//   kazootron_web_expected_screen sound title
//   kazootron_web_expected_screen sound FREQUENCY:START:DURATION...
//
// With creation, the time of day stands still at the given moment, as the browser's clock does
// in the test. With replay, the screen the recording's replay ends on, or the line its replay
// stopped with (on standard error, exit status 1). With typing, the screen at the next prompt
// of that case of the shared table of typing (tests/support). With sound, what the terminal's
// synthesizer renders at 48000 Hz for the title's tune or for the tones given (start and
// duration in sub-ticks): {"tones": [[frequency, start, duration]...], "samples": [...]}.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/bean_creation.h"
#include "game/title_screen.h"
#include "platform/console/console.h"
#include "platform/screen/cp437.h"
#include "platform/sound/synthesizer.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "recording/recording_format.h"
#include "session/session.h"
#include "support/typing_cases.h"

namespace {

class FixedTimeOfDay : public platform::TimeOfDaySource {
  public:
    explicit FixedTimeOfDay(double secondsSinceMidnight) : seconds_(secondsSinceMidnight) {}
    platform::TimeOfDay now() override { return platform::timeOfDayAt(seconds_); }

  private:
    double seconds_;
};

std::string jsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + "\"";
}

void printScreen(const platform::ScreenModel& screen) {
    using platform::ScreenModel;
    std::string text;
    std::string foreground;
    std::string background;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
        std::string line;
        std::string foregroundRow;
        std::string backgroundRow;
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const platform::Cell& cell = screen.cell(row, column);
            line += platform::utf8Encode(platform::unicodeForCp437(cell.code));
            foregroundRow += (column > 1 ? "," : "") + std::to_string(cell.foreground);
            backgroundRow += (column > 1 ? "," : "") + std::to_string(cell.background);
        }
        const char* separator = row > 1 ? ",\n" : "";
        text += separator + jsonString(line);
        foreground += separator + ("[" + foregroundRow + "]");
        background += separator + ("[" + backgroundRow + "]");
    }
    std::printf(
        "{\"text\": [\n%s],\n\"foreground\": [\n%s],\n\"background\": [\n%s],\n"
        "\"cursor\": {\"row\": %d, \"column\": %d, \"visible\": %s}}\n",
        text.c_str(), foreground.c_str(), background.c_str(), screen.cursorRow(),
        screen.cursorColumn(), screen.caretShown() ? "true" : "false");
}

// The title's tune as the game places it on the timeline.
std::vector<platform::testing::LoggedTone> titleTune() {
    platform::testing::VirtualClock clock;
    FixedTimeOfDay timeOfDay(12 * 3600.0);
    platform::testing::ScriptedTerminal terminal;
    platform::testing::ToneLog toneLog;
    platform::Console console(terminal, clock, toneLog, timeOfDay);
    game::Context context{console, {}};
    try {
        game::showTitle(context);
        game::createBean(context);
    } catch (const platform::testing::ScriptExhausted&) {
        // The name prompt: the tune has been placed.
    }
    return toneLog.tones();
}

void printSound(const std::vector<platform::testing::LoggedTone>& tones) {
    constexpr int kSampleRateHz = 48000;
    platform::Synthesizer synthesizer(kSampleRateHz);
    synthesizer.setOrigin(0);
    std::string listed;
    for (const platform::testing::LoggedTone& tone : tones) {
        synthesizer.schedule({tone.frequencyHz,
                              tone.startSubTicks * platform::kNanosecondsPerSubTick,
                              tone.durationSubTicks});
        listed += (listed.empty() ? "[" : ", [") + std::to_string(tone.frequencyHz) + ", " +
                  std::to_string(tone.startSubTicks) + ", " +
                  std::to_string(tone.durationSubTicks) + "]";
    }
    std::vector<float> samples;
    float block[480];
    while (!synthesizer.idle()) {
        synthesizer.render(block, std::size(block));
        samples.insert(samples.end(), std::begin(block), std::end(block));
    }
    std::printf("{\"sampleRateHz\": %d, \"tones\": [%s], \"samples\": [", kSampleRateHz,
                listed.c_str());
    for (std::size_t index = 0; index < samples.size(); ++index) {
        std::printf(index > 0 ? ",%.6g" : "%.6g", static_cast<double>(samples[index]));
    }
    std::printf("]}\n");
}

int usage() {
    std::fputs(
        "usage: kazootron_web_expected_screen title\n"
        "       kazootron_web_expected_screen creation SECONDS NAME COLOUR\n"
        "       kazootron_web_expected_screen replay RECORDING_FILE\n"
        "       kazootron_web_expected_screen typing CASE_NAME\n"
        "       kazootron_web_expected_screen sound title|FREQUENCY:START:DURATION...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "replay" && argc == 3) {
        std::ifstream file(argv[2], std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string fault;
        std::optional<platform::Recording> recording =
            platform::readRecording(text.str(), argv[2], fault);
        if (!recording) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            return 1;
        }
        // Replayed by the session both editions run, which words its ending for both.
        platform::testing::VirtualClock clock;
        platform::testing::ScriptedTerminal display;
        platform::testing::ToneLog toneLog;
        FixedTimeOfDay notRead(0);
        session::Session replay;
        const session::Ending ending =
            replay.run({&display, &clock, &toneLog, &notRead},
                       session::Replay{std::move(*recording), argv[2], {}});
        if (ending.kind != session::Ending::Kind::replayOver) {
            std::fprintf(stderr, "%s\n", ending.line.c_str());
            return 1;
        }
        printScreen(display.lastPresented());
        return 0;
    }
    if (mode == "typing" && argc == 3) {
        for (const testsupport::TypingCase& typingCase : testsupport::loadTypingCases()) {
            if (typingCase.name == argv[2]) {
                printScreen(testsupport::screenAfterTyping(typingCase));
                return 0;
            }
        }
        std::fprintf(stderr, "no typing case named %s\n", argv[2]);
        return 1;
    }
    if (mode == "sound" && argc >= 3) {
        std::vector<platform::testing::LoggedTone> tones;
        if (std::string(argv[2]) == "title") {
            tones = titleTune();
        } else {
            for (int index = 2; index < argc; ++index) {
                platform::testing::LoggedTone tone;
                long long startSubTicks = 0;
                if (std::sscanf(argv[index], "%d:%lld:%d", &tone.frequencyHz, &startSubTicks,
                                &tone.durationSubTicks) != 3) {
                    return usage();
                }
                tone.startSubTicks = startSubTicks;
                tones.push_back(tone);
            }
        }
        printSound(tones);
        return 0;
    }
    if (mode != "title" && !(mode == "creation" && argc == 5)) {
        return usage();
    }
    platform::testing::VirtualClock clock;
    FixedTimeOfDay timeOfDay(mode == "creation" ? std::atof(argv[2]) : 12 * 3600.0);
    platform::testing::ScriptedTerminal terminal;
    platform::testing::ToneLog toneLog;
    platform::Console console(terminal, clock, toneLog, timeOfDay);
    game::Context context{console, {}};
    if (mode == "creation") {
        terminal.typeLine(platform::cp437FromUtf8(argv[3]));
        terminal.typeLine(platform::cp437FromUtf8(argv[4]));
    }
    try {
        game::showTitle(context);
        game::createBean(context);
    } catch (const platform::testing::ScriptExhausted&) {
        // The game waits for the next key: the screen the test is after.
    }
    printScreen(terminal.lastPresented());
    return 0;
}
