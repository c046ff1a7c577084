/*
 * Collects measured figures in titled parts and renders them as a plain text table. Each figure
 * joins the part begun last; render() goes over them all once for the column widths and again to
 * write the rows, and print() sends that text to standard output.
 */
#include "bench/figure_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace bench {

void FigureTable::beginPart(std::string title, std::string how) {
    parts_.push_back({std::move(title), std::move(how), {}});
}

void FigureTable::add(Figure figure) {
    // back() needs a part to return, so a figure added before any beginPart gets an untitled one.
    if (parts_.empty()) {
        beginPart("", "");
    }
    parts_.back().figures.push_back(std::move(figure));
}

int FigureTable::shortfalls() const {
    int count = 0;
    for (const Part& part : parts_) {
        for (const Figure& figure : part.figures) {
            // met is an optional: when empty it does not equal false, so a figure without a
            // verdict is not counted.
            count += figure.met == false ? 1 : 0;
        }
    }
    return count;
}

namespace {

// The cells a text takes on a terminal: one for each UTF-8 character.
std::size_t cells(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped: "é" is the two bytes
    // C3 A9 and counts as 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

std::string padded(const std::string& text, std::size_t width) {
    const std::size_t used = cells(text);
    // The test keeps the unsigned subtraction from wrapping; a text wider than the column comes
    // back whole.
    return text + std::string(width > used ? width - used : 0, ' ');
}

}  // namespace

std::string FigureTable::render() const {
    // In the order of their numbers, whatever order they were measured in.
    std::vector<const Part*> ordered;
    for (const Part& part : parts_) {
        ordered.push_back(&part);
    }
    // Only pointers are sorted, so parts_ keeps its order, and parts with equal titles stay as
    // they were added.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Part* a, const Part* b) { return a->title < b->title; });

    // A figure's name is indented by two under its part's title.
    std::size_t nameWidth = cells("figure") - 2;
    std::size_t valueWidth = cells("value");
    std::size_t limitWidth = cells("acceptable");
    for (const Part& part : parts_) {
        for (const Figure& figure : part.figures) {
            nameWidth = std::max(nameWidth, cells(figure.name));
            valueWidth = std::max(valueWidth, cells(figure.value));
            limitWidth = std::max(limitWidth, cells(figure.limit));
        }
    }
    // The indent, three columns with a blank after each, and the 7 letters of "verdict": with no
    // figures, 2+4+1+5+1+10+1+7 makes 32 less 1, or 31 dashes.
    const std::string rule(2 + nameWidth + 1 + valueWidth + 1 + limitWidth + 1 + 7, '-');

    std::string text = "\n" + padded("figure", nameWidth + 2) + " " + padded("value", valueWidth) +
                       " " + padded("acceptable", limitWidth) + " verdict\n" + rule + "\n";
    for (const Part* part : ordered) {
        text += part->title + "\n";
        for (const Figure& figure : part->figures) {
            const char* verdict = !figure.met ? "" : *figure.met ? "ok" : "SHORT";
            std::string row = "  " + padded(figure.name, nameWidth) + " " +
                              padded(figure.value, valueWidth) + " " +
                              padded(figure.limit, limitWidth) + " " + verdict;
            // Trims the padding before an empty verdict. In a row of blanks alone npos + 1 wraps
            // to 0, which empties it.
            row.erase(row.find_last_not_of(' ') + 1);
            text += row + "\n";
        }
        text += "  how: " + part->how + "\n";
    }
    text += rule + "\n";
    const int count = shortfalls();
    text += std::to_string(count) + " figure" + (count == 1 ? "" : "s") +
            " short of what a player would accept\n";
    return text;
}

void FigureTable::print() const {
    std::fputs(render().c_str(), stdout);
}

std::string format(const char* pattern, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, pattern);
    // Cuts the text to 511 characters and a null, so a longer one loses its end.
    std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

}  // namespace bench
