// A game code in a link to the page, and found again in a link or on its own.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "recording/game_code.h"
#include "recording/game_code_model.h"

namespace platform {

using game_code_model::kCodePrefix;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A link's field as the page reads it: each %XX is the byte it names; a % that names none stays,
// for the reader to refuse.
std::string percentDecoded(std::string_view field) {
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '%' && i + 2 < field.size() && hexValue(field[i + 1]) >= 0 &&
            hexValue(field[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(field[i + 1]) * 16 + hexValue(field[i + 2]));
            i += 2;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

}  // namespace

std::optional<std::string> gameCodeIn(std::string_view word) {
    // A pasted link or code often brings the blank or the line end after it.
    constexpr std::string_view kBlanks = " \t\r\n";
    word.remove_prefix(std::min(word.find_first_not_of(kBlanks), word.size()));
    word.remove_suffix(word.size() - (word.find_last_not_of(kBlanks) + 1));
    const std::size_t hash = word.find('#');
    if (hash != std::string_view::npos) {
        // The fragment's fields, split at '&' only: a second '#' stays in the code, which the
        // reader then refuses as no code's character.
        std::string_view fragment = word.substr(hash + 1);
        constexpr std::string_view kField = "game=";
        for (;;) {
            const std::size_t next = fragment.find('&');
            const std::string_view field = fragment.substr(0, next);
            if (field.starts_with(kField)) {
                return percentDecoded(field.substr(kField.size()));
            }
            if (next == std::string_view::npos) {
                return std::string();
            }
            fragment.remove_prefix(next + 1);
        }
    }
    if (word.size() > kCodePrefix.size() && word.starts_with(kCodePrefix) &&
        word[kCodePrefix.size()] >= '0' && word[kCodePrefix.size()] <= '9') {
        return std::string(word);
    }
    return std::nullopt;
}

std::string gameLink(std::string_view pageAddress, std::string_view code) {
    return std::string(pageAddress.substr(0, pageAddress.find('#'))) + "#game=" + std::string(code);
}

}  // namespace platform
