#pragma once

// The golden games kept in tests/golden, which several tests replay, and a file read whole.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Where the golden games are kept: <stem>.kzr, <stem>_waits.txt and <stem>_final_screen.txt.
std::filesystem::path goldenDirectory();
// Every golden game's stem, the one played in a terminal first.
const std::vector<std::string>& goldenStems();

// The file's bytes, or the empty text if it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
// The text's lines, without their line ends, to compare a golden file line by line.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace testsupport
