// The session both editions run, on the test back end: each way a game, a recording or a
// replay ends, with the very line each edition shows for it, and the notices said however it
// ends.

#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/screen_text.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"
#include "recording/recording_format.h"
#include "support/recorded_game.h"

namespace {

using session::Ending;

std::string goldenText() {
    std::ifstream file(std::filesystem::path(KAZOOTRON_GOLDEN_DIR) / "whole_game.kzr",
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The golden game with its first reading of the time of day taken out, as a game of another
// version that rolled once less would have recorded it; and the line where the replay then
// finds a key where it asks for the time.
struct OtherWay {
    std::string text;
    int divergesAtLine = 0;
};

OtherWay goldenGoneAnotherWay() {
    OtherWay otherWay{goldenText()};
    std::string& text = otherWay.text;
    const std::size_t firstTime = text.find("\ntime ");
    text.erase(firstTime + 1, text.find('\n', firstTime + 1) - firstTime);
    const std::size_t nextKey = text.find("\nkey ", firstTime);
    otherWay.divergesAtLine =
        static_cast<int>(std::count(text.begin(), text.begin() + nextKey + 1, '\n')) + 1;
    return otherWay;
}

// A disk with room for so many lines of a recording; the next one fails, as a full disk does.
class FullDisk : public session::RecordingKeeper {
  public:
    explicit FullDisk(int roomForLines) : room_(roomForLines) {}

    void writeLine(std::string_view) override {
        if (stopped()) {
            return;
        }
        if (kept_ == room_) {
            stop(kept_ + 1, "No space left on device");
            return;
        }
        ++kept_;
    }

  private:
    int room_;
    int kept_ = 0;
};

// The test back end, with a player who plays one whole game and types QUIT at the next.
struct TestBackEnd {
    platform::testing::VirtualClock clock;
    platform::testing::VirtualTimeOfDay timeOfDay{clock, 8 * 3600.0};
    platform::testing::ScriptedTerminal terminal;
    platform::testing::ToneLog tones;

    TestBackEnd() { terminal.setPlayer(testsupport::wholeGameThenQuit("Al", "red")); }
    session::BackEnds backEnds() { return {&terminal, &clock, &tones, &timeOfDay}; }
};

Ending ending(Ending::Kind kind, std::string line, std::vector<std::string> notices = {},
              bool recordingStopped = false) {
    Ending expected;
    expected.kind = kind;
    expected.line = std::move(line);
    expected.notices = std::move(notices);
    expected.recordingStopped = recordingStopped;
    return expected;
}

struct EndingCase {
    const char* name;
    std::function<Ending(TestBackEnd&)> run;
    Ending expected;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

Ending replayed(TestBackEnd& backEnd, const std::string& text) {
    session::Session played;
    return played.run(backEnd.backEnds(),
                      session::Replay{platform::parseRecording(text), "duel.kzr", {}});
}

Ending playedWith(TestBackEnd& backEnd, session::Session::Game game) {
    session::Session played(std::move(game));
    return played.run(backEnd.backEnds(), session::Play{});
}

class SessionEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(SessionEnding, SaysWhatBothEditionsShow) {
    const EndingCase& c = GetParam();
    TestBackEnd backEnd;
    EXPECT_EQ(c.run(backEnd), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SessionEnding,
    ::testing::Values(
        EndingCase{"QuitAfterAWholeGame",
                   [](TestBackEnd& backEnd) {
                       session::Session played;
                       return played.run(backEnd.backEnds(), session::Play{});
                   },
                   ending(Ending::Kind::quit, "")},
        EndingCase{"RecordingReplayedToItsEnd",
                   [](TestBackEnd& backEnd) { return replayed(backEnd, goldenText()); },
                   ending(Ending::Kind::replayOver, "End of the recording: 92 keys in 0:59.")},
        EndingCase{
            "ReplayThatGoesAnotherWay",
            [](TestBackEnd& backEnd) { return replayed(backEnd, goldenGoneAnotherWay().text); },
            ending(Ending::Kind::replayDiverged,
                   "kazootron: duel.kzr:" + std::to_string(goldenGoneAnotherWay().divergesAtLine) +
                       ": the game went another way than the recorded one here: it "
                       "asked for the time of day where the recording has a key (the "
                       "recording was made by kazootron 1.0.0)")},
        EndingCase{"ValueThePlatformRefuses",
                   [](TestBackEnd& backEnd) {
                       return playedWith(backEnd,
                                         [](platform::Console& console) { console.setColour(99); });
                   },
                   ending(Ending::Kind::illegalFunctionCall, "Illegal function call")},
        EndingCase{"AnyOtherFailure",
                   [](TestBackEnd& backEnd) {
                       return playedWith(backEnd, [](platform::Console&) {
                           throw std::runtime_error("something went wrong");
                       });
                   },
                   ending(Ending::Kind::failure, "kazootron: something went wrong")},
        EndingCase{"QuitWhileRecordingOnAFullDisk",
                   [](TestBackEnd& backEnd) {
                       FullDisk disk(3);
                       session::Session played;
                       return played.run(backEnd.backEnds(),
                                         session::Play{&disk, "duel.kzr", {"1.0.0", 80, 25}});
                   },
                   ending(Ending::Kind::quit, "",
                          {"kazootron: duel.kzr:4: the recording stopped here: No space left "
                           "on device"},
                          true)},
        EndingCase{"FailureWhileRecordingOnAFullDisk",
                   [](TestBackEnd& backEnd) {
                       FullDisk disk(0);
                       session::Session played(
                           [](platform::Console& console) { console.setColour(99); });
                       return played.run(backEnd.backEnds(),
                                         session::Play{&disk, "duel.kzr", {"1.0.0", 80, 25}});
                   },
                   ending(Ending::Kind::illegalFunctionCall, "Illegal function call",
                          {"kazootron: duel.kzr:1: the recording stopped here: No space left "
                           "on device"},
                          true)}),
    [](const ::testing::TestParamInfo<EndingCase>& testInfo) { return testInfo.param.name; });

// An edition that can be ended at any moment keeps the words ready: it is told each notice as
// it arises, the recording's stop the moment the write fails, and never the same one twice.
TEST(SessionNotices, AreReadyAsTheyAriseAndSaidOnce) {
    TestBackEnd backEnd;
    FullDisk disk(2);
    std::vector<std::string> told;
    // What the edition had been told after each key: the header and the first key fit, the
    // second key is the line that failed.
    std::vector<std::string> readyAfterKey;
    session::Session played([&](platform::Console& console) {
        for (int key = 0; key < 3; ++key) {
            console.waitKey();
            readyAfterKey.push_back(told.back());
        }
    });
    played.notices().tellEachChangeTo([&](const std::string& text) { told.push_back(text); });
    played.notices().add("kazootron: no sound: no audio device");
    backEnd.terminal.setPlayer({});
    for (int key = 0; key < 3; ++key) {
        backEnd.terminal.pressKey(" ");
    }
    const Ending end =
        played.run(backEnd.backEnds(), session::Play{&disk, "duel.kzr", {"1.0.0", 80, 25}});

    const std::string soundLine = "kazootron: no sound: no audio device";
    const std::string stopLine =
        "kazootron: duel.kzr:3: the recording stopped here: No space left on device";
    const std::string both = soundLine + "\n" + stopLine + "\n";
    EXPECT_EQ(readyAfterKey, (std::vector<std::string>{soundLine + "\n", both, both}));
    EXPECT_EQ(told, (std::vector<std::string>{"", soundLine + "\n", both}));
    EXPECT_EQ(end.notices, (std::vector<std::string>{soundLine, stopLine}));
    played.notices().add(soundLine);
    EXPECT_EQ(played.notices().lines().size(), 2U);
}

// In the terminal the end line stands below the last picture until the player's next key.
TEST(SessionReplay, HoldsTheLastPictureWithItsLineWhereTheEditionAsks) {
    TestBackEnd backEnd;
    backEnd.terminal.setPlayer({});
    backEnd.terminal.pressKey(" ");
    session::Session played;
    session::ReplaySettings settings;
    settings.endLineRow = [] { return 25; };
    const Ending end =
        played.run(backEnd.backEnds(),
                   session::Replay{platform::parseRecording(goldenText()), "duel.kzr", settings});
    EXPECT_EQ(end.kind, Ending::Kind::replayOver);
    EXPECT_EQ(backEnd.terminal.keysLeft(), 0U) << "the key that leaves was not waited for";
    EXPECT_EQ(platform::testing::textAt(backEnd.terminal.lastPresented(), 25, 1, 60),
              "End of the recording: 92 keys in 0:59. Press a key to leave.");
}

// A tone sped up would be another pitch: a fast replay sounds none, at its own speed all.
TEST(SessionReplay, IsSilentOnlyWhenFast) {
    for (const int speed : {1, 4}) {
        TestBackEnd backEnd;
        session::Session played;
        session::ReplaySettings settings;
        settings.speed = speed;
        const session::PlayOrReplay replay =
            session::Replay{platform::parseRecording(goldenText()), "duel.kzr", settings};
        EXPECT_EQ(session::playsSound(replay), speed == 1) << "speed " << speed;
        EXPECT_EQ(played.run(backEnd.backEnds(), replay).kind, Ending::Kind::replayOver);
        EXPECT_EQ(backEnd.tones.tones().empty(), speed > 1) << "speed " << speed;
    }
}

}  // namespace
