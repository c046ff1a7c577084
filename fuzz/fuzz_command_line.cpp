// The command line on arbitrary words. Whatever the player types after the game's name, the
// reading ends in one of two ways: options the game can play with (never a record and a replay
// at once, a share alone, a speed from 1 to 100 and only for a replay, no empty file name), or
// an exit status of 0, 1 or 2 with its words said; and reading the same words again gives the
// same, as getopt_long's state is started afresh each time.
//
// The input is the words, each ended by a zero byte (the last one need not be).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "editions/terminal/command_line.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> wordsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"kazootron"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::variant<editions::Options, editions::ExitStatus> read(const std::vector<std::string>& words) {
    // getopt_long may reorder the words it is given, and the reading may not change the
    // player's: each reading gets words of its own.
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    for (std::string& word : copies) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const auto result = editions::parseCommandLine(static_cast<int>(copies.size()), argv.data());
    require(copies == words, "the words are read as they were given");
    return result;
}

void checkOptions(const editions::Options& options) {
    require(options.recordPath.empty() || options.replayPath.empty(),
            "never a record and a replay at once");
    require(options.sharePath.empty() || (options.recordPath.empty() && options.replayPath.empty()),
            "a share is asked for alone");
    require(options.replaySpeed >= 1 && options.replaySpeed <= 100, "a speed from 1 to 100");
    require(options.replaySpeed == 1 || !options.replayPath.empty(), "a speed only for a replay");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> words = wordsOf(data, size);
    const auto first = read(words);
    const auto again = read(words);
    require(first.index() == again.index(), "the same words are read the same way twice");
    if (const auto* options = std::get_if<editions::Options>(&first)) {
        checkOptions(*options);
        const auto& second = std::get<editions::Options>(again);
        require(options->mute == second.mute && options->recordPath == second.recordPath &&
                    options->replayPath == second.replayPath &&
                    options->replaySpeed == second.replaySpeed &&
                    options->sharePath == second.sharePath &&
                    options->pageAddress == second.pageAddress,
                "the same words give the same options twice");
    } else {
        const int status = std::get<editions::ExitStatus>(first).status;
        require(status == 0 || status == 1 || status == 2, "an exit status of 0, 1 or 2");
        require(status == std::get<editions::ExitStatus>(again).status,
                "the same words give the same exit status twice");
    }
    return 0;
}
