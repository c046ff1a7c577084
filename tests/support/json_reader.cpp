/*
 * Reads JSON text into a tree of values by recursive descent, with one position that moves forward
 * through the text. Each parsing step leaves that position just after what it read, and the first
 * thing it cannot accept throws an error giving the byte reached. Reading the finished tree is
 * lenient instead: absent members and values of another kind give an empty value or the caller's
 * fallback. Reading from a file adds the path to any parse error.
 */
#include "support/json_reader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/screen/cp437.h"

namespace testsupport {
namespace {

// Holds only a view of the text, so the text must outlive the parser. Strings in the resulting
// values are copies and do not depend on it.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = parseValue();
        skipBlanks();
        // Only blanks may follow the value, so "1 2" is an error rather than 1.
        if (at_ != text_.size()) {
            fail("more after the value");
        }
        return value;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON at byte " + std::to_string(at_) + ": " + what);
    }
    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    // Skips blanks and returns the next character without consuming it. The end of the text
    // throws, so callers need no end check of their own before they step past that character.
    char peek() {
        skipBlanks();
        if (at_ == text_.size()) {
            fail("the text ends early");
        }
        return text_[at_];
    }
    void expect(char wanted) {
        if (peek() != wanted) {
            fail(std::string("expected '") + wanted + "'");
        }
        ++at_;
    }
    // Consumes the word only if it stands exactly at the current position; otherwise nothing moves
    // and another reading can be tried. It does not skip blanks.
    bool word(std::string_view wanted) {
        if (text_.substr(at_, wanted.size()) != wanted) {
            return false;
        }
        at_ += wanted.size();
        return true;
    }

    JsonValue parseValue() {
        JsonValue value;
        const char c = peek();
        if (c == '{') {
            value.kind = JsonValue::Kind::object;
            ++at_;
            if (peek() == '}') {
                ++at_;
                return value;
            }
            for (;;) {
                // A name is required after each comma too, so {"a":1,} is an error.
                if (peek() != '"') {
                    fail("expected a member name");
                }
                std::string name = parseString();
                expect(':');
                // When a name is repeated, the later value replaces the earlier one.
                value.object[name] = parseValue();
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect('}');
                return value;
            }
        }
        if (c == '[') {
            value.kind = JsonValue::Kind::array;
            ++at_;
            if (peek() == ']') {
                ++at_;
                return value;
            }
            for (;;) {
                // After a comma this call must find a value, so [1,] fails at the closing bracket.
                value.array.push_back(parseValue());
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect(']');
                return value;
            }
        }
        if (c == '"') {
            value.kind = JsonValue::Kind::string;
            value.string = parseString();
            return value;
        }
        if (word("true") || word("false")) {
            value.kind = JsonValue::Kind::boolean;
            value.boolean = text_[at_ - 2] == 'u';  // tr(u)e, not fal(s)e
            return value;
        }
        if (word("null")) {
            // Nothing is set for null: the value stays as it was constructed.
            return value;
        }
        // strtod needs a terminated string, which a view into the text is not, so a short piece is
        // copied; at most 32 characters are looked at. Where strtod stopped gives the number's
        // length: for "12, 3" it is 2, and the position moves on by that.
        const std::string rest(text_.substr(at_, 32));
        char* end = nullptr;
        value.number = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) {
            fail("not a value");
        }
        value.kind = JsonValue::Kind::number;
        at_ += static_cast<std::size_t>(end - rest.c_str());
        return value;
    }

    unsigned hexUnit() {
        if (at_ + 4 > text_.size()) {
            fail("a \\u escape cut short");
        }
        const std::string digits(text_.substr(at_, 4));
        char* end = nullptr;
        const unsigned long unit = std::strtoul(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 4) {
            fail("a \\u escape that is not hex");
        }
        at_ += 4;
        return static_cast<unsigned>(unit);
    }

    // Must be called with the position on the opening quote, and leaves it after the closing one.
    // Bytes other than escapes are copied as they are, so UTF-8 in the text passes through
    // unchanged.
    std::string parseString() {
        ++at_;  // the opening quote
        std::string out;
        for (;;) {
            if (at_ >= text_.size()) {
                fail("a string without its closing quote");
            }
            const char c = text_[at_++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_ >= text_.size()) {
                fail("an escape cut short");
            }
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    out.push_back(escaped);
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    char32_t codePoint = hexUnit();
                    if (codePoint >= 0xD800 && codePoint <= 0xDBFF && word("\\u")) {
                        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (hexUnit() - 0xDC00);
                    }
                    out += platform::utf8Encode(codePoint);
                    break;
                }
                default:
                    fail("an unknown escape");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// An absent name gives a shared empty value rather than an error, so lookups can be chained, as in
// value["a"]["b"], without testing each step.
const JsonValue& JsonValue::operator[](const std::string& name) const {
    static const JsonValue none;
    const auto found = object.find(name);
    return found == object.end() ? none : found->second;
}

std::string JsonValue::text(const std::string& fallback) const {
    return kind == Kind::string ? string : fallback;
}

int JsonValue::integer(int fallback) const {
    // The cast drops any fraction, so 2.9 gives 2.
    return kind == Kind::number ? static_cast<int>(number) : fallback;
}

JsonValue parseJson(std::string_view text) {
    return Parser(text).document();
}

JsonValue readJsonFile(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, so the byte position in an error
    // matches it.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return parseJson(text.str());
    } catch (const std::runtime_error& error) {
        // The parser knows only byte positions, so the path is put in front here to show which
        // file is at fault. An empty file ends up here too, as text that ends early at byte 0.
        throw std::runtime_error(path + ": " + error.what());
    }
}

}  // namespace testsupport
