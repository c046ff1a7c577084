#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A JSON value, as the tests' data files hold them: strings come out as UTF-8. Enough of JSON
// for the data files the C++ tests share with the browser tests, refusing anything else with
// the place it went wrong.
struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::map<std::string, JsonValue> object;

    // The member of an object, or a null value where it has none.
    const JsonValue& operator[](const std::string& name) const;
    // The string, or `fallback` where this is not a string.
    std::string text(const std::string& fallback = "") const;
    int integer(int fallback = 0) const;
};

JsonValue parseJson(std::string_view text);
JsonValue readJsonFile(const std::string& path);

}  // namespace testsupport
