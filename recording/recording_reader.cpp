// Reading a recording's text: the header, then each record a line, refused at the first fault
// in one line that says where and what.

#include <algorithm>
#include <new>
#include <optional>

#include "recording/recording_fields.h"
#include "recording/recording_format.h"

namespace platform {

// Gives back an empty optional, so that a caller can return this call directly with `fault`
// already filled in.
std::optional<Recording> refuseAsTooLarge(std::string_view name, std::string& fault) {
    fault = recordingRefusalLine(name, kTooLargeForARecording);
    return std::nullopt;
}

std::optional<Recording> readRecording(std::string_view text, std::string_view name,
                                       std::string& fault) {
    // Tested before parsing, so an oversized text is neither walked nor given memory. It also
    // bounds the line number: with at most one line a byte, it stays at or below 67,108,864, well
    // within an int.
    if (text.size() > kLargestRecordingBytes) {
        return refuseAsTooLarge(name, fault);
    }
    try {
        return parseRecording(text);
    } catch (const RecordingFormatError& error) {
        fault = error.line(name);
    } catch (const std::bad_alloc&) {
        fault = recordingRefusalLine(name, "there is no memory left to read the recording");
    }
    return std::nullopt;
}

namespace {

using namespace recording_fields;

// Walks the text once, front to back. `position_` is where the next line starts, and `lineNumber_`
// is the line last taken, which `fail` puts in its error, so a line has to be checked before the
// next one is fetched. `text_` is a view, so the caller's bytes must outlive the Reader.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    Recording read() {
        Recording recording;
        // An editor may have put a UTF-8 byte order mark before the first line.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (text_.starts_with(kByteOrderMark)) {
            text_.remove_prefix(kByteOrderMark.size());
        }
        if (text_.empty()) {
            throw RecordingFormatError(1, "the file is empty: it is not a KAZOOTRON recording");
        }
        // Told apart before anything else, so that a file of another kind is called so even
        // when it holds no newline.
        const std::string formatWord = std::string(kRecordingFormatName) + " ";
        // The second test lets through a text that stops inside the format name: one holding just
        // "kazoo" goes on to be reported as truncated, not as foreign.
        if (!text_.starts_with(formatWord) && !formatWord.starts_with(text_)) {
            refuseAsForeign();
        }
        std::string_view line;
        // A cut header refuses the recording, unlike a cut last record, since no whole record
        // stands before it to be kept.
        if (nextLine(line) != LineEnd::newline) {
            fail("the line is cut short (no newline at its end): the file is truncated");
        }
        recording.header = readHeader(line);
        // One record a line: room for them all at once, and no more. The blank lines an editor
        // may leave after the last record (forgiven below) hold none: a file of them alone
        // would otherwise take sixteen times its size.
        const std::size_t lastText = text_.find_last_not_of("\r\n");
        const std::size_t recordsEnd =
            lastText == std::string_view::npos ? position_ : std::max(position_, lastText + 1);
        // The last record's own newline lies past `recordsEnd`, hence the 1 added: three records
        // have two newlines between them, and 2 + 1 makes room for three.
        recording.events.reserve(
            static_cast<std::size_t>(
                std::count(text_.begin() + static_cast<std::ptrdiff_t>(position_),
                           text_.begin() + static_cast<std::ptrdiff_t>(recordsEnd), '\n')) +
            1);
        int trailingBlankLine = 0;
        for (LineEnd end; (end = nextLine(line)) != LineEnd::noLine;) {
            if (line.empty() && end == LineEnd::newline && onlyLineEndsFollow()) {
                // A mail program or an editor may have added blank lines after the last
                // record; a blank line before a record is still damage.
                trailingBlankLine = lineNumber_;
                break;
            }
            const bool last = position_ >= text_.size();
            // Without its newline even a record that looks whole is left out, because its last
            // number may have lost digits: 780 could be the start of 7800412345. A line with its
            // newline is left out only if fields are missing; other damage goes on to `readRecord`
            // and is refused.
            if (last && (end == LineEnd::noNewline || looksCutShort(line))) {
                // The game's last write, stopped part way by a crash or a full disk.
                recording.cutShortLine = lineNumber_;
                break;
            }
            recording.events.push_back({readRecord(line), lineNumber_});
        }
        // A line that was left out is itself the place where the records end. Otherwise it is the
        // line after the last: a header and ten whole records give 12, and a cut eleventh line
        // gives 11.
        if (recording.cutShortLine != 0) {
            recording.endLineNumber = recording.cutShortLine;
        } else if (trailingBlankLine != 0) {
            recording.endLineNumber = trailingBlankLine;
        } else {
            recording.endLineNumber = lineNumber_ + 1;
        }
        return recording;
    }

  private:
    enum class LineEnd { noLine, newline, noNewline };

    // The next line, without its newline, in `line`, and how it ends.
    LineEnd nextLine(std::string_view& line) {
        if (position_ >= text_.size()) {
            return LineEnd::noLine;
        }
        ++lineNumber_;
        std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) {
            line = text_.substr(position_);
            position_ = text_.size();
            return LineEnd::noNewline;
        }
        line = text_.substr(position_, end - position_);
        position_ = end + 1;
        // A recording that went through a mail program or an editor on another system may have
        // gained a carriage return at each line's end.
        if (!line.empty() && line.back() == '\r') {
            // Only one is taken off. A second stays in the line, and a record holding it is
            // refused as not printable.
            line.remove_suffix(1);
        }
        return LineEnd::newline;
    }

    // Whether all that is left of the text is carriage returns and newlines.
    bool onlyLineEndsFollow() const {
        // Also true when nothing at all is left, so a single blank line at the end is forgiven
        // too.
        return text_.find_first_not_of("\r\n", position_) == std::string_view::npos;
    }

    // A record with its last fields missing, as a write stopped part way leaves it.
    static bool looksCutShort(std::string_view line) {
        // An empty line splits into one empty word, and every text starts with an empty word, so
        // the test below would take it for a cut record.
        if (line.empty()) {
            return false;
        }
        const Words words(line);
        // With a single word, any beginning of a record's name counts, such as "k", "tim" or the
        // whole "time".
        if (words.size() == 1) {
            return std::string_view("key").starts_with(words[0]) ||
                   std::string_view("time").starts_with(words[0]);
        }
        if (words[0] == "key") {
            return words.size() < 4;
        }
        if (words[0] == "time") {
            // "time 21:04" has 5 of the 11 characters and counts as cut. A field of full length is
            // left for `readTimeOfDay` to judge.
            return words.size() == 2 && words[1].size() < std::string_view("HH:MM:SS.hh").size();
        }
        return false;
    }

    // Does not return, so the code after a failed check may use the optionals it tested without
    // testing them again.
    [[noreturn]] void fail(const std::string& problem) const {
        throw RecordingFormatError(lineNumber_, problem);
    }

    [[noreturn]] void refuseAsForeign() const {
        throw RecordingFormatError(
            1, "this is not a KAZOOTRON recording (its first line should begin with \"" +
                   std::string(kRecordingFormatName) + "\")");
    }

    RecordingHeader readHeader(std::string_view line) {
        const Words words(line);
        if (words[0] != kRecordingFormatName) {
            refuseAsForeign();
        }
        if (words.size() < 2) {
            fail("the first line is corrupted: the format version is missing");
        }
        NumberFault versionFault = NumberFault::none;
        const auto version = decimal<int>(words[1], &versionFault);
        // All digits, but more than an int holds, such as 99999999999. Only the first 20 are
        // quoted, to keep the message short.
        if (versionFault == NumberFault::tooLarge) {
            fail("impossible format version " + std::string(words[1].substr(0, 20)) +
                 ": too large");
        }
        if (!version) {
            fail("the first line is corrupted: the format version should be a whole number");
        }
        // Judged before the rest of the line, so a newer format whose first line is laid out
        // differently is reported as newer and not as corrupted.
        if (*version > kRecordingFormatVersion) {
            fail("the recording is in format version " + std::to_string(*version) +
                 ", newer than the version " + std::to_string(kRecordingFormatVersion) +
                 " this kazootron reads: replay it with a newer kazootron");
        }
        // Only 0 can get here, since `decimal` accepts no minus sign.
        if (*version < 1) {
            fail("impossible format version 0");
        }
        if (words.size() != 6 || words[2] != "game" || words[4] != "terminal") {
            fail("the first line is corrupted: it should read \"" +
                 std::string(kRecordingFormatName) + " 1 game VERSION terminal COLUMNSxROWS\"");
        }
        RecordingHeader header;
        if (!isVersionText(words[3])) {
            fail("the first line is corrupted: the game's version is not a version number");
        }
        header.gameVersion = words[3];
        const std::string_view size = words[5];
        const std::size_t by = size.find('x');
        // Shared by both calls: `decimal` writes it only when it fails, so good rows do not wipe
        // out the fault of columns that were too large.
        NumberFault sizeFault = NumberFault::none;
        const auto columns = by == std::string_view::npos
                                 ? std::nullopt
                                 : decimal<int>(size.substr(0, by), &sizeFault);
        const auto rows = by == std::string_view::npos
                              ? std::nullopt
                              : decimal<int>(size.substr(by + 1), &sizeFault);
        if (sizeFault == NumberFault::tooLarge) {
            fail("impossible terminal size " + std::string(size.substr(0, 40)) + ": too large");
        }
        if (!columns || !rows) {
            fail("the first line is corrupted: the terminal size should read COLUMNSxROWS");
        }
        // A side such as 10000 fits an int and so passes the test above; it is refused here, as is
        // 0.
        if (*columns < 1 || *rows < 1 || *columns > kLargestRecordedTerminalSide ||
            *rows > kLargestRecordedTerminalSide) {
            fail("impossible terminal size " + std::string(size));
        }
        header.terminalColumns = *columns;
        header.terminalRows = *rows;
        return header;
    }

    std::variant<TimeOfDay, RecordedKey> readRecord(std::string_view line) {
        // Comes first, so that the messages below quote only printable characters from the line.
        if (!isPrintableText(line)) {
            fail("the line is corrupted: it holds a byte that is not printable text");
        }
        const Words words(line);
        if (words[0] == "time") {
            return readTimeOfDay(words);
        }
        if (words[0] == "key") {
            return readKey(words);
        }
        // A blank line between records also ends here, quoted as an empty word.
        const std::string_view record = words[0].substr(0, 20);
        fail("the line is corrupted: \"" + std::string(record) + "\" is no kind of record");
    }

    TimeOfDay readTimeOfDay(const Words& words) {
        // With a missing or an extra word the text is left empty, which fails the shape test and
        // gives the same message as a misshapen time.
        const std::string_view text = words.size() == 2 ? words[1] : std::string_view();
        std::optional<int> hours, minutes, seconds, hundredths;
        if (text.size() == 11 && text[2] == ':' && text[5] == ':' && text[8] == '.') {
            hours = twoDigitField(text.substr(0, 2));
            minutes = twoDigitField(text.substr(3, 2));
            seconds = twoDigitField(text.substr(6, 2));
            hundredths = twoDigitField(text.substr(9, 2));
        }
        if (!hours || !minutes || !seconds || !hundredths) {
            fail("the line is corrupted: a time of day should read \"time HH:MM:SS.hh\"");
        }
        // Hundredths need no test, as two digits cannot go above 99.
        if (*hours > 23 || *minutes > 59 || *seconds > 59) {
            fail("impossible time of day " + std::string(text));
        }
        return TimeOfDay{*hours, *minutes, *seconds, *hundredths};
    }

    RecordedKey readKey(const Words& words) {
        if (words.size() != 4) {
            fail("the line is corrupted: a key should read \"key HEX SUB-TICKS NANOSECONDS\"");
        }
        const std::string_view hex = words[1];
        RecordedKey recorded;
        if (hex.size() != 2 && hex.size() != 4) {
            fail("impossible key \"" + std::string(hex.substr(0, 20)) +
                 "\": a key is one byte, or 00 and a scan code");
        }
        // The length is 2 or 4 by now, so `i + 1` stays inside the text. "42" gives one byte, 4 *
        // 16 + 2 = 66, and "001c" gives two, 0 and 28.
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const auto high = hexDigit(hex[i]);
            const auto low = hexDigit(hex[i + 1]);
            if (!high || !low) {
                fail("impossible key \"" + std::string(hex) +
                     "\": a key is written in lower-case hex digits");
            }
            recorded.key += static_cast<char>(*high * 16 + *low);
        }
        // The length is given because a plain "\0" literal would make an empty string, and the
        // comparison would never match.
        if (recorded.key == std::string(1, '\0')) {
            fail("impossible key \"00\": a typed key is a code from 01 to ff");
        }
        if (recorded.key.size() == 2 && recorded.key[0] != '\0') {
            fail("impossible key \"" + std::string(hex) +
                 "\": a two-byte key is 00 and a scan code");
        }
        NumberFault timeFault = NumberFault::none;
        const auto subTicks = decimal<std::int64_t>(words[2], &timeFault);
        const auto sinceStart = decimal<std::int64_t>(words[3], &timeFault);
        // Either number may be missing at this point, so each is tested before it is read. The
        // week is divided into sub-ticks to hold both numbers to the same limit.
        if (timeFault == NumberFault::tooLarge ||
            (sinceStart && *sinceStart > kLongestRecordedPlay) ||
            (subTicks && *subTicks > kLongestRecordedPlay / kNanosecondsPerSubTick)) {
            fail("impossible key time: more than a week of play");
        }
        if (!subTicks || !sinceStart) {
            fail(
                "the line is corrupted: a key's sub-ticks and nanoseconds should be whole "
                "numbers");
        }
        // The same moment is written in two units, and the division rounds down. Damage that moves
        // one number into another sub-tick without the other shows up here.
        if (*subTicks != *sinceStart / kNanosecondsPerSubTick) {
            fail("impossible key time: " + std::string(words[2]) + " sub-ticks is not " +
                 std::string(words[3]) + " nanoseconds");
        }
        // Equal times are allowed, so two keys may share a moment. Because times never go back,
        // the last key's time is also the longest, which the replayer reports as the time played.
        if (*sinceStart < lastKeyTime_) {
            fail("impossible key time: it comes before the key before it");
        }
        lastKeyTime_ = *sinceStart;
        recorded.sinceStart = *sinceStart;
        return recorded;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    Nanoseconds lastKeyTime_ = 0;
};

}  // namespace

// Each call makes a new Reader, so the position, line number and last key time start from 0.
Recording parseRecording(std::string_view text) {
    return Reader(text).read();
}

}  // namespace platform
