// The game link's parser and the game code's reader on arbitrary words: anything a player may
// paste, cut short or altered. Every word is either read or refused in one line that is safe to
// print (nothing escapes as an exception); whatever it reads unfolds to no more than a code may
// hold, and coding the recording it read again gives the very code that was read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/printable.h"
#include "recording/game_code.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view word(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> code = platform::gameCodeIn(word);
    if (!code) {
        return 0;
    }
    require(code->size() <= word.size(), "the code is a part of the word");
    std::string fault;
    const std::optional<platform::Recording> recording = platform::readGameCode(*code, fault);
    if (!recording) {
        require(!fault.empty(), "a refusal says why");
        require(fault.find('\n') == std::string::npos, "a refusal is one line");
        require(!platform::holdsControls(fault), "a refusal is safe to print");
        return 0;
    }
    const std::string text = platform::recordingTextOfCode(*code);
    require(text.size() <= platform::kLargestGameCodeText, "a code unfolds to no more than 1 MiB");
    require(platform::recordingText(*recording) == text, "the recording is the code's text");
    const std::string again = platform::gameCodeOf(*recording);
    require(again == *code, "a code read is the very code its game makes");
    require(platform::recordingTextOfCode(again) == text, "coded again, it reads the same");
    return 0;
}
