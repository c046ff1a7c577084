#pragma once

// The fields of a recording's lines, as its reader takes them apart: the words of a line, and
// the numbers, digits and texts a field may hold. Only the reader includes it.

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform::recording_fields {

// The words of a line, split at single spaces. Only the first few are kept (no record has
// more), but all are counted, so a line with too many is still told apart.
class Words {
  public:
    static constexpr std::size_t kKept = 7;

    explicit Words(std::string_view line) {
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            if (count_ < kKept) {
                words_[count_] = line.substr(start, end - start);
            }
            ++count_;
            start = end + 1;
        }
    }
    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t index) const {
        return index < kKept ? words_[index] : std::string_view();
    }

  private:
    std::array<std::string_view, kKept> words_{};
    std::size_t count_ = 0;
};

// A whole decimal number with no sign, no leading zeros (but 0 itself) and nothing else around.
enum class NumberFault { none, notANumber, tooLarge };

template <typename Number>
std::optional<Number> decimal(std::string_view text, NumberFault* fault = nullptr) {
    const auto failWith = [&](NumberFault why) -> std::optional<Number> {
        if (fault != nullptr) {
            *fault = why;
        }
        return std::nullopt;
    };
    if (text.empty() || (text.size() > 1 && text[0] == '0') ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return failWith(NumberFault::notANumber);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return failWith(NumberFault::tooLarge);
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return failWith(NumberFault::notANumber);
    }
    return value;
}

inline std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

// Exactly two decimal digits.
inline std::optional<int> twoDigitField(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

inline bool isPrintableText(std::string_view line) {
    for (const char c : line) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

inline bool isVersionText(std::string_view text) {
    if (text.empty() || text.size() > 32) {
        return false;
    }
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '+';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::recording_fields
