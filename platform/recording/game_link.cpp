// A game code in a link to the page, and found again in a link or on its own.

#include <optional>
#include <string>
#include <string_view>

#include "platform/recording/game_code.h"
#include "platform/recording/game_code_model.h"

namespace platform {

using game_code_model::kCodePrefix;

std::optional<std::string_view> gameCodeIn(std::string_view word) {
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
                return field.substr(kField.size());
            }
            if (next == std::string_view::npos) {
                return std::string_view();
            }
            fragment.remove_prefix(next + 1);
        }
    }
    if (word.size() > kCodePrefix.size() && word.starts_with(kCodePrefix) &&
        word[kCodePrefix.size()] >= '0' && word[kCodePrefix.size()] <= '9') {
        return word;
    }
    return std::nullopt;
}

std::string gameLink(std::string_view pageAddress, std::string_view code) {
    return std::string(pageAddress.substr(0, pageAddress.find('#'))) + "#game=" + std::string(code);
}

}  // namespace platform
