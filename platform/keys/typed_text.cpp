/*
 * Sorts characters into Enter, Tab, code page keys or nothing, with one flag kept between calls so
 * that a CR LF split across two still gives one Enter.
 */
#include "platform/keys/typed_text.h"

#include <utility>

#include "platform/keys/typed_key.h"

namespace platform {

TypedText::Outcome TypedText::offer(Key key) {
    const bool queued = typeahead_.offer(std::move(key));
    return {queued, typeahead_.full()};
}

TypedText::Outcome TypedText::type(char32_t codePoint) {
    const bool lineFeedOfCrLf = codePoint == U'\n' && afterCarriageReturn_;
    // Covers just the next character: CR LF LF gives two Enters.
    afterCarriageReturn_ = codePoint == U'\r';
    if (lineFeedOfCrLf) {
        return {false, typeahead_.full()};
    }
    if (codePoint == U'\r' || codePoint == U'\n') {
        return offer(kEnterKey);
    }
    if (codePoint == U'\t') {
        return offer(kTabKey);
    }
    if (auto key = keyForTypedCharacter(codePoint)) {
        return offer(std::move(*key));
    }
    return {false, typeahead_.full()};
}

TypedText::Outcome TypedText::press(Key key) {
    // A key pressed in between makes a following line feed an Enter of its own.
    afterCarriageReturn_ = false;
    return offer(std::move(key));
}

void TypedText::type(std::u32string_view text) {
    for (const char32_t codePoint : text) {
        // Stops as soon as the last place is filled.
        if (type(codePoint).full) {
            return;
        }
    }
}

}  // namespace platform
