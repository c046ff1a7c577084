#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The words of `stty -a`, so that "echo" is not found inside "-echo" or "echoe".
inline std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

inline bool hasWord(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace testsupport
