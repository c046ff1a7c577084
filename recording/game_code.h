#pragma once

// A recorded game as one short, text-safe word, to put in a link: the same records as the
// recording's text, converted both ways without loss.
//
//   kz1.<base64url>
//
// "kz" and the code's version, then a dot, then the bytes in the URL-safe base64 alphabet
// without padding: a check of the recording's text (32 bits), then the records, coded by an
// adaptive range coder as differences from the record before (the time of day in hundredths
// since the last reading, a key's time in nanoseconds since the last key, or "the same wait as
// the last"), so that a whole game takes a few hundred characters. Whatever the code holds is
// read back through the recording's own reader, so a code is refused exactly as a recording
// with the same fault would be.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "recording/recording_format.h"

namespace platform {

inline constexpr int kGameCodeVersion = 1;
// A game takes a few hundred characters; anything near this is something else.
inline constexpr std::size_t kLongestGameCode = 64 * 1024;
// The most recording text a code may unfold to. A whole game's text takes a few kilobytes (the
// golden whole game 3.4 kB), while the coder folds a long run of the same record into a
// fraction of a bit each, so that a short code could otherwise unfold to far more than a
// game: both editions refuse past this, and nothing past it is shared.
inline constexpr std::size_t kLargestGameCodeText = 1024 * 1024;
// What names a game given as a code or a link in messages.
inline constexpr std::string_view kGameCodeName = "the game link";

// The recording's text, as a file holds it: the header, then each record a line.
std::string recordingText(const Recording& recording);

// The code of a recording.
std::string gameCodeOf(const Recording& recording);
// The code of the recording named `name` (fit to show) to share, only if it can be opened
// again: nothing, with `fault` set to the one line that says why, for a recording whose text
// or code would be past what a code's reader takes.
std::optional<std::string> gameCodeToShare(const Recording& recording, std::string_view name,
                                           std::string& fault);
// The line that refuses to share the recording of that name as its records are past what a code
// may hold.
std::string tooLongToShareLine(std::string_view name);

// The recording's text that a code holds; throws RecordingFormatError (line 1 for a code
// that is no game's, or the line of the recording at fault) if it holds none, or a bad one.
std::string recordingTextOfCode(std::string_view code);
// The recording that a code holds, checked as a file's would be.
Recording parseGameCode(std::string_view code);
// The same, for a game to replay: nothing, with `fault` set to the one line that names the
// game link, the line and what is wrong there, if it holds none. Whatever the text, nothing is
// thrown: a code is typed or pasted by anyone.
std::optional<Recording> readGameCode(std::string_view code, std::string& fault);

// The code in a link (what follows "game=" in its fragment, up to a '&', each %XX the byte it
// names; empty if there is none), or the word itself if it is a bare code
// ("kz" and a digit, and whatever follows, for the reader to judge); nothing if the word is neither
// (a file's name, say). A word with a '#', or a web address ("https://..."), is a link. Blanks
// around the word are no part of it, nor are tabs and line ends anywhere in it, as a browser
// reads an address: a link that a terminal wrapped is the same link.
std::optional<std::string> gameCodeIn(std::string_view word);
// The code that a link to the page plays, read as gameCodeIn reads it; nothing if the link has no
// fragment, or no "game=" field in it: a page at that address plays a new game.
std::optional<std::string> gameCodeInLink(std::string_view link);

// The link to the page at `pageAddress` that plays the code: any fragment the address had is
// replaced.
std::string gameLink(std::string_view pageAddress, std::string_view code);

}  // namespace platform
