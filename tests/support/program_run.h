#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// What a program's standard input or output is joined to when it runs outside tmux.
enum class Stream {
    pipe,        // a pipe: the input text is written into it, the output read from it
    nullDevice,  // /dev/null
    terminal,    // a pseudo-terminal of its own, whose far end the test holds and reads
};

struct ProgramRun {
    std::optional<int> exitStatus;  // nothing if it had to be killed at the timeout
    std::string standardOutput;     // what reached the output, a pipe or a terminal
    std::string standardError;
};

// Runs a program to its end, with `input` written to its standard input when that is a pipe
// (then closed). A program still running after `timeout` is killed.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, Stream standardInput,
                      Stream standardOutput, const std::string& input = "",
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

}  // namespace testsupport
