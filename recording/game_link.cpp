// A game code in a link to the page, and found again in a link or on its own: the one reading
// of a link, for the terminal and the page alike.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "recording/game_code.h"
#include "recording/game_code_model.h"

namespace platform {

using game_code_model::kCodePrefix;

namespace {

// The field of a link's fragment that holds the game's code.
constexpr std::string_view kGameField = "game=";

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

// A link's field as a browser escapes it: each %XX is the byte it names; a % that names none stays,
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

// Whether a word begins as a web address does ("https://", "file://"): a scheme of letters.
bool isWebAddress(std::string_view word) {
    const std::size_t colon = word.find("://");
    return colon != std::string_view::npos && colon > 0 &&
           std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

}  // namespace

std::optional<std::string> gameCodeInLink(std::string_view link) {
    const std::size_t hash = link.find('#');
    if (hash == std::string_view::npos) {
        return std::nullopt;
    }
    // The fragment's fields, split at '&' only: a second '#' stays in the code, which the reader
    // then refuses as no code's character.
    std::string_view fragment = link.substr(hash + 1);
    for (;;) {
        const std::size_t next = fragment.find('&');
        const std::string_view field = fragment.substr(0, next);
        if (field.starts_with(kGameField)) {
            return percentDecoded(field.substr(kGameField.size()));
        }
        if (next == std::string_view::npos) {
            return std::nullopt;
        }
        fragment.remove_prefix(next + 1);
    }
}

std::optional<std::string> gameCodeIn(std::string_view pasted) {
    // A link or code copied from a terminal that wrapped it has line ends inside, which a
    // browser drops from an address too; and a paste often brings a blank around it.
    std::string joined;
    std::copy_if(pasted.begin(), pasted.end(), std::back_inserter(joined),
                 [](char c) { return c != '\t' && c != '\r' && c != '\n'; });
    std::string_view word = joined;
    word.remove_prefix(std::min(word.find_first_not_of(' '), word.size()));
    word.remove_suffix(word.size() - (word.find_last_not_of(' ') + 1));
    if (word.find('#') != std::string_view::npos || isWebAddress(word)) {
        // A link without a game's field holds no game, which the reader says.
        return gameCodeInLink(word).value_or("");
    }
    if (word.size() > kCodePrefix.size() && word.starts_with(kCodePrefix) &&
        word[kCodePrefix.size()] >= '0' && word[kCodePrefix.size()] <= '9') {
        return std::string(word);
    }
    return std::nullopt;
}

std::string gameLink(std::string_view pageAddress, std::string_view code) {
    return std::string(pageAddress.substr(0, pageAddress.find('#'))) + "#" +
           std::string(kGameField) + std::string(code);
}

}  // namespace platform
