// Telling the Escape key from the start of an escape sequence by the pause after it, on the
// virtual clock: the terminal's bytes come in at set moments and every wait for them takes no
// real time, so the delay the game waits after a lone Escape is measured exactly.

#include "platform/keys/key_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/virtual_clock.h"

namespace platform {
namespace {

constexpr Nanoseconds kMillisecond = 1'000'000;

// The reader waits for more bytes than the terminal sends.
struct NothingMoreSent : std::runtime_error {
    NothingMoreSent() : std::runtime_error("nothing more is sent") {}
};

// Bytes that a terminal sends at given moments; waiting for them moves the virtual clock to
// the moment they come in, or to the end of the wait if they come later.
class TimedBytes : public KeyBytes {
  public:
    explicit TimedBytes(testing::VirtualClock& clock) : clock_(clock) {}

    void sendAt(int milliseconds, std::string bytes) {
        sends_.push_back({milliseconds * kMillisecond, std::move(bytes)});
    }

    std::optional<std::string> receive(int timeoutMilliseconds) override {
        const Nanoseconds timeoutEnd = clock_.now() + timeoutMilliseconds * kMillisecond;
        if (sends_.empty() || (timeoutMilliseconds >= 0 && sends_.front().first > timeoutEnd)) {
            if (timeoutMilliseconds < 0) {
                throw NothingMoreSent();
            }
            clock_.sleepUntil(timeoutEnd);
            return std::nullopt;
        }
        clock_.sleepUntil(sends_.front().first);
        std::string bytes = std::move(sends_.front().second);
        sends_.pop_front();
        return bytes;
    }

  private:
    testing::VirtualClock& clock_;
    std::deque<std::pair<Nanoseconds, std::string>> sends_;
};

const Key kUpKey = specialKey('H');

struct EscapeCase {
    const char* name;
    int restComesAtMilliseconds;  // "[A" after the Escape
    std::vector<Key> keys;        // what the game is given
    std::vector<int> givenAtMilliseconds;
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class EscapeDelay : public ::testing::TestWithParam<EscapeCase> {};

// An Escape and, some time after it, the rest of the Up arrow's sequence: within the delay it
// is the arrow, given as its last byte comes in; after it, a lone Escape given once the delay
// has passed, and then two typed characters.
TEST_P(EscapeDelay, ALoneEscapeIsGivenOnceTheDelayHasPassedAndNotBefore) {
    const EscapeCase& c = GetParam();
    testing::VirtualClock clock;
    TimedBytes bytes(clock);
    bytes.sendAt(0, "\x1b");
    bytes.sendAt(c.restComesAtMilliseconds, "[A");
    KeyReader reader({{"\x1b[A", kUpKey}});
    Typeahead typeahead;

    std::vector<Key> keys;
    std::vector<int> givenAt;
    try {
        for (;;) {
            reader.waitForKey(bytes, typeahead);
            keys.push_back(typeahead.take());
            givenAt.push_back(static_cast<int>(clock.now() / kMillisecond));
        }
    } catch (const NothingMoreSent&) {
        // Every key the bytes make has been given.
    }
    EXPECT_EQ(keys, c.keys) << "with the rest of the sequence " << c.restComesAtMilliseconds
                            << " ms after the Escape";
    EXPECT_EQ(givenAt, c.givenAtMilliseconds)
        << "the moments, in milliseconds after the Escape was typed, each key was given";
}

INSTANTIATE_TEST_SUITE_P(Pauses, EscapeDelay,
                         ::testing::Values(EscapeCase{"SequenceWithinTheDelay", 99, {kUpKey}, {99}},
                                           EscapeCase{"SequenceJustAfterTheDelay",
                                                      101,
                                                      {kEscapeKey, Key("["), Key("A")},
                                                      {100, 101, 101}},
                                           EscapeCase{"LoneEscapeLongBeforeTheNextKey",
                                                      5000,
                                                      {kEscapeKey, Key("["), Key("A")},
                                                      {100, 5000, 5000}}),
                         [](const ::testing::TestParamInfo<EscapeCase>& testInfo) {
                             return testInfo.param.name;
                         });

// The delay is the one the player would feel between pressing Escape and the game acting on
// it, so it is checked as a figure of its own.
TEST(EscapeDelay, IsATenthOfASecond) {
    testing::VirtualClock clock;
    TimedBytes bytes(clock);
    bytes.sendAt(0, "\x1b");
    bytes.sendAt(60'000, "x");
    KeyReader reader;
    Typeahead typeahead;
    reader.waitForKey(bytes, typeahead);
    ASSERT_EQ(typeahead.take(), kEscapeKey);
    EXPECT_EQ(clock.now(), 100 * kMillisecond)
        << "the Escape key was given " << static_cast<double>(clock.now()) / kMillisecond
        << " ms after it was typed";
}

// A delay set by the player (ESCDELAY) is the one waited.
TEST(EscapeDelay, TheDelayGivenIsTheOneWaited) {
    testing::VirtualClock clock;
    TimedBytes bytes(clock);
    bytes.sendAt(0, "\x1b");
    bytes.sendAt(60'000, "x");
    KeyReader reader({}, 25);
    Typeahead typeahead;
    reader.waitForKey(bytes, typeahead);
    ASSERT_EQ(typeahead.take(), kEscapeKey);
    EXPECT_EQ(clock.now(), 25 * kMillisecond)
        << "the Escape key was given " << static_cast<double>(clock.now()) / kMillisecond
        << " ms after it was typed";
}

}  // namespace
}  // namespace platform
