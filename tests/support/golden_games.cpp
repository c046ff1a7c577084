/*
 * Locates the golden games through a directory fixed at compile time, and reads their files as raw
 * bytes that can then be split into lines for comparison.
 */
#include "support/golden_games.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::filesystem::path goldenDirectory() {
    return KAZOOTRON_GOLDEN_DIR;
}

const std::vector<std::string>& goldenStems() {
    static const std::vector<std::string> stems = {"whole_game", "sugarlips_to_third_eye",
                                                   "vampirism_to_frog_tongue",
                                                   "birthmark_and_glasses"};
    return stems;
}

std::string readWholeFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends exactly as stored.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final line end adds no empty line: "a\n" and "a" both give one.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
