// The recording's text: what a written recording looks like, that it reads back as it was
// written, and every way a text that is not a good recording is refused, with its line.

#include "recording/recording_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

namespace {

using platform::Key;
using platform::RecordedKey;
using platform::Recording;
using platform::RecordingFormatError;
using platform::RecordingHeader;
using platform::TimeOfDay;

const std::string kHeader = "kazootron-recording 1 game 1.0.0 terminal 80x25\n";

TEST(RecordingFormat, WritesOneSmallPrintableLineARecord) {
    EXPECT_EQ(platform::headerLine({"1.0.0", 132, 43}),
              "kazootron-recording 1 game 1.0.0 terminal 132x43\n");
    EXPECT_EQ(platform::timeOfDayLine({9, 5, 3, 7}), "time 09:05:03.07\n");
    EXPECT_EQ(platform::timeOfDayLine({23, 59, 59, 99}), "time 23:59:59.99\n");
    // Keys in hex, never raw: typed glyphs (a letter, the glyph of code 27, code 255) and
    // special keys, 00 and a scan code (Enter, an arrow).
    EXPECT_EQ(platform::keyLine({"a", 7'500'000'123}), "key 61 3000 7500000123\n");
    EXPECT_EQ(platform::keyLine({"\x1b", 2'499'999}), "key 1b 0 2499999\n");
    EXPECT_EQ(platform::keyLine({"\xff", 2'500'000}), "key ff 1 2500000\n");
    EXPECT_EQ(platform::keyLine({platform::kEnterKey, 0}), "key 001c 0 0\n");
    EXPECT_EQ(platform::keyLine({Key{'\0', 'H'}, 1}), "key 0048 0 1\n");
}

TEST(RecordingFormat, ReadsBackWhatWasWritten) {
    const RecordingHeader header{"2.3.1-rc1", 80, 25};
    const std::vector<std::variant<TimeOfDay, RecordedKey>> events = {
        TimeOfDay{0, 0, 0, 0},
        RecordedKey{"B", 1'000'000'000},
        RecordedKey{platform::kEnterKey, 1'000'000'000},  // the same moment twice is allowed
        RecordedKey{Key{'\0', 'P'}, 1'234'567'890},
        TimeOfDay{23, 59, 59, 99},
        RecordedKey{"\x7f", 9'000'000'000'000},
    };
    std::string text = platform::headerLine(header);
    for (const auto& event : events) {
        text += std::holds_alternative<TimeOfDay>(event)
                    ? platform::timeOfDayLine(std::get<TimeOfDay>(event))
                    : platform::keyLine(std::get<RecordedKey>(event));
    }
    const Recording recording = platform::parseRecording(text);
    EXPECT_EQ(recording.header, header);
    ASSERT_EQ(recording.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(recording.events[i].what, events[i]) << "record " << i;
        EXPECT_EQ(recording.events[i].lineNumber, static_cast<int>(i) + 2) << "record " << i;
    }
    EXPECT_EQ(recording.endLineNumber, 8);
}

TEST(RecordingFormat, AHeaderAloneIsAnEmptyGame) {
    const Recording recording = platform::parseRecording(kHeader);
    EXPECT_TRUE(recording.events.empty());
    EXPECT_EQ(recording.endLineNumber, 2);
}

TEST(RecordingFormat, CarriageReturnsAddedOnTheWayAreForgiven) {
    const Recording recording = platform::parseRecording(
        "kazootron-recording 1 game 1.0.0 terminal 80x25\r\ntime 12:00:00.00\r\n");
    ASSERT_EQ(recording.events.size(), 1U);
    EXPECT_EQ(recording.events[0].what, (std::variant<TimeOfDay, RecordedKey>{TimeOfDay{12}}));
}

// A write stopped part way (a crash, a full disk) leaves the last line cut: the records before
// it replay, and the recording names the line that was lost.
struct CutText {
    const char* name;
    std::string text;
    std::size_t records;
    int cutShortLine;
};

void PrintTo(const CutText& c, std::ostream* out) {
    *out << c.name;
}

class CutShortRecording : public ::testing::TestWithParam<CutText> {};

TEST_P(CutShortRecording, KeepsEveryWholeRecordAndNamesTheCutLine) {
    const CutText& c = GetParam();
    const Recording recording = platform::parseRecording(c.text);
    EXPECT_EQ(recording.events.size(), c.records);
    EXPECT_EQ(recording.cutShortLine, c.cutShortLine);
    EXPECT_EQ(recording.endLineNumber, c.cutShortLine);
}

const std::string kTwoRecords = kHeader + "time 12:00:00.00\nkey 61 2 5000000\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, CutShortRecording,
    ::testing::Values(CutText{"NoNanoseconds", kTwoRecords + "key 001c 1129\n", 2, 4},
                      CutText{"NoNanosecondsNorNewline", kTwoRecords + "key 001c 1129", 2, 4},
                      CutText{"WholeButNoNewline", kTwoRecords + "key 001c 3 7500000", 2, 4},
                      CutText{"CutInTheKeyWord", kTwoRecords + "ke", 2, 4},
                      CutText{"CutInATimeOfDay", kTwoRecords + "time 12:0\n", 2, 4},
                      CutText{"CutAfterTheHeader", kHeader + "key 0", 0, 2},
                      CutText{"CarriageReturnAlone", kTwoRecords + "\r", 2, 4}),
    [](const ::testing::TestParamInfo<CutText>& testInfo) { return testInfo.param.name; });

// A mail program or an editor may add blank lines, or a line end of its own, after the last
// record: every record still reads, and the recording ends after the last one.
struct TrailingText {
    const char* name;
    std::string text;
    std::size_t records;
    int endLineNumber;
};

void PrintTo(const TrailingText& c, std::ostream* out) {
    *out << c.name;
}

class TrailingBlankLines : public ::testing::TestWithParam<TrailingText> {};

TEST_P(TrailingBlankLines, AreForgivenAfterTheLastRecord) {
    const TrailingText& c = GetParam();
    const Recording recording = platform::parseRecording(c.text);
    EXPECT_EQ(recording.events.size(), c.records);
    EXPECT_EQ(recording.cutShortLine, 0);
    EXPECT_EQ(recording.endLineNumber, c.endLineNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TrailingBlankLines,
    ::testing::Values(TrailingText{"OneBlankLine", kTwoRecords + "\n", 2, 4},
                      TrailingText{"SeveralBlankLines", kTwoRecords + "\n\n\n", 2, 4},
                      TrailingText{"FinalCrLf", kTwoRecords + "\r\n", 2, 4},
                      TrailingText{"CrLfLinesThenBlankOnes",
                                   kHeader + "time 12:00:00.00\r\nkey 61 2 5000000\r\n\r\n\r\n", 2,
                                   4},
                      TrailingText{"BlankThenACarriageReturn", kTwoRecords + "\n\r", 2, 4},
                      TrailingText{"BlankAfterTheHeaderAlone", kHeader + "\n", 0, 2}),
    [](const ::testing::TestParamInfo<TrailingText>& testInfo) { return testInfo.param.name; });

// Room is made for the records before they are read, one a line: the blank lines after the
// last one make no room, or a file of blank lines would take sixteen times its size.
TEST(RecordingFormat, BlankLinesAtTheEndMakeNoRoomForRecords) {
    const Recording recording = platform::parseRecording(kTwoRecords + std::string(100'000, '\n'));
    EXPECT_EQ(recording.events.size(), 2u);
    EXPECT_LE(recording.events.capacity(), 3u);
}

TEST(RecordingFormat, AByteOrderMarkAtTheStartIsSkipped) {
    const Recording recording =
        platform::parseRecording("\xEF\xBB\xBF" + kHeader + "time 12:00:00.00\n");
    EXPECT_EQ(recording.header.terminalColumns, 80);
    ASSERT_EQ(recording.events.size(), 1U);
    EXPECT_EQ(recording.events[0].lineNumber, 2);
    EXPECT_EQ(recording.cutShortLine, 0);
}

// The longest play a recording may hold reads back, as does every kind of record.
TEST(RecordingFormat, AWeekOfPlayIsTheLongestKeyTime) {
    const RecordedKey lastMoment{"a", platform::kLongestRecordedPlay};
    const Recording recording = platform::parseRecording(kHeader + platform::keyLine(lastMoment));
    ASSERT_EQ(recording.events.size(), 1U);
    EXPECT_EQ(recording.events[0].what, (std::variant<TimeOfDay, RecordedKey>{lastMoment}));
}

struct BadText {
    const char* name;
    std::string text;
    int lineNumber;
    const char* problem;  // a part of the message
};

void PrintTo(const BadText& c, std::ostream* out) {
    *out << c.name;
}

// Each edition hands the reader all it was given; more than the largest is refused by name
// before a line of it is read, in the same words in both.
TEST(RecordingFormat, ARecordingToReplayPastTheLargestIsRefusedByName) {
    std::string text = kHeader;
    text.resize(platform::kLargestRecordingBytes + 1, ' ');
    std::string fault;
    EXPECT_FALSE(platform::readRecording(text, "big.kzr", fault).has_value());
    EXPECT_EQ(fault, "kazootron: big.kzr: too large to be a recording (more than 64 MiB)");
}

class RefusedRecording : public ::testing::TestWithParam<BadText> {};

TEST_P(RefusedRecording, NamesTheLineAndWhatIsWrong) {
    const BadText& c = GetParam();
    try {
        platform::parseRecording(c.text);
        FAIL() << "the text was taken for a recording";
    } catch (const RecordingFormatError& error) {
        EXPECT_EQ(error.lineNumber(), c.lineNumber) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << "one line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedRecording,
    ::testing::Values(
        BadText{"Empty", "", 1, "empty"},
        BadText{"Foreign", "#!/bin/sh\necho hello\n", 1, "not a KAZOOTRON recording"},
        BadText{"ForeignBinary",
                std::string("\x7f"
                            "ELF\x02\x01\x01\0\0",
                            9),
                1, "not a KAZOOTRON recording"},
        BadText{"NewerVersion", "kazootron-recording 2 game 9.0.0 terminal 80x25 colour\n", 1,
                "format version 2, newer than the version 1"},
        BadText{"VersionZero", "kazootron-recording 0 game 1.0.0 terminal 80x25\n", 1,
                "impossible format version"},
        BadText{"VersionNotANumber", "kazootron-recording one game 1.0.0 terminal 80x25\n", 1,
                "version should be a whole number"},
        BadText{"HeaderWithoutSize", "kazootron-recording 1 game 1.0.0\n", 1,
                "first line is corrupted"},
        BadText{"HeaderSizeWithoutRows", "kazootron-recording 1 game 1.0.0 terminal 80\n", 1,
                "COLUMNSxROWS"},
        BadText{"ImpossibleTerminal", "kazootron-recording 1 game 1.0.0 terminal 0x25\n", 1,
                "impossible terminal size 0x25"},
        BadText{"GameVersionWithControls", "kazootron-recording 1 game 1.0\x1b[2J terminal 80x25\n",
                1, "not a version number"},
        BadText{"TruncatedHeader", "kazootron-recording 1 game 1.0", 1, "truncated"},
        // A record cut short is forgiven only as the last line; before another it is damage.
        BadText{"CutShortBeforeAnother", kHeader + "key 0d 12\ntime 12:00:00.00\n", 2,
                "key HEX SUB-TICKS NANOSECONDS"},
        BadText{"UnknownRecord", kHeader + "time 12:00:00.00\nmouse 3 4\n", 3,
                "\"mouse\" is no kind of record"},
        // Blank lines are forgiven only after the last record.
        BadText{"BlankLineBeforeARecord", kHeader + "\ntime 12:00:00.00\n", 2,
                "\"\" is no kind of record"},
        BadText{"BlankLineBetweenRecords", kTwoRecords + "\r\n\nkey 62 3 7500000\n\n", 4,
                "\"\" is no kind of record"},
        BadText{"SpacesAfterTheLastRecord", kTwoRecords + "  \n", 4, "is no kind of record"},
        BadText{"RawByteInALine", kHeader + "key \x1b[31m 0 0\n", 2, "not printable text"},
        BadText{"TimeMissingHundredths", kHeader + "time 12:00:00\nkey 0d 0 0\n", 2,
                "time HH:MM:SS.hh"},
        BadText{"TimeWithSpaceAfter", kHeader + "time 12:00:00.00 \n", 2, "time HH:MM:SS.hh"},
        BadText{"HourPastMidnight", kHeader + "time 24:00:00.00\n", 2,
                "impossible time of day 24:00:00.00"},
        BadText{"SixtyMinutes", kHeader + "time 10:60:00.00\n", 2, "impossible time of day"},
        BadText{"SixtySeconds", kHeader + "time 10:00:60.00\n", 2, "impossible time of day"},
        BadText{"KeyWithoutTimes", kHeader + "key 0d\nkey 0d 0 0\n", 2,
                "key HEX SUB-TICKS NANOSECONDS"},
        // A whole last line that is wrong is damage, not a cut.
        BadText{"LastLineWrong", kHeader + "key 0d 0 0\nkey 0d 3 0\n", 3, "3 sub-ticks is not"},
        BadText{"KeyOfThreeBytes", kHeader + "key 414243 0 0\n", 2, "impossible key"},
        BadText{"KeyNotHex", kHeader + "key zz 0 0\n", 2, "hex digits"},
        BadText{"KeyUpperCaseHex", kHeader + "key 0D 0 0\n", 2, "lower-case hex"},
        BadText{"TwoByteKeyNotSpecial", kHeader + "key 4142 0 0\n", 2, "00 and a scan code"},
        BadText{"TypedKeyOfCodeZero", kHeader + "key 00 0 0\n", 2, "a typed key is a code from 01"},
        BadText{"NegativeTime", kHeader + "key 0d 0 -5\n", 2, "whole numbers"},
        BadText{"TimeTooLarge", kHeader + "key 0d 0 99999999999999999999\n", 2,
                "more than a week of play"},
        // Both fit in 64 bits, and agree, but no game lasts millions of hours.
        BadText{"TimeOfCenturies", kHeader + "key 61 3689348814741 9223372036854775807\n", 2,
                "more than a week of play"},
        BadText{"TimeJustPastAWeek", kHeader + "key 61 241920000 604800000000001\n", 2,
                "more than a week of play"},
        BadText{"VersionTooLarge", "kazootron-recording 99999999999 game 1.0.0 terminal 80x25\n", 1,
                "impossible format version 99999999999: too large"},
        BadText{"TerminalTooLarge", "kazootron-recording 1 game 1.0.0 terminal 99999999999x25\n", 1,
                "impossible terminal size 99999999999x25: too large"},
        BadText{"ByteOrderMarkInTheMiddle", kHeader + "\xEF\xBB\xBFkey 0d 0 0\n", 2,
                "not printable text"},
        BadText{"SubTicksDisagree", kHeader + "key 0d 3 2500000\n", 2,
                "3 sub-ticks is not 2500000 nanoseconds"},
        BadText{"KeysGoBackInTime", kHeader + "key 61 2 5000000\nkey 62 1 2500000\n", 3,
                "comes before the key before it"}),
    [](const ::testing::TestParamInfo<BadText>& testInfo) { return testInfo.param.name; });

}  // namespace
