/*
 * Collects measured figures under titled parts and prints them as one table. A part is opened
 * first and figures then go into the part opened last, so the order of calls decides the grouping,
 * while printing sorts the parts by title.
 */
#include "bench/figure_table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace bench {

void FigureTable::beginPart(std::string title, std::string how) {
    parts_.push_back({std::move(title), std::move(how), {}});
}

void FigureTable::add(Figure figure) {
    // back() needs a part to exist, so a figure added too early gets an untitled one.
    if (parts_.empty()) {
        beginPart("", "");
    }
    parts_.back().figures.push_back(std::move(figure));
}

int FigureTable::shortfalls() const {
    int count = 0;
    for (const Part& part : parts_) {
        for (const Figure& figure : part.figures) {
            // An empty optional does not equal false, so a figure without a limit is not counted;
            // writing !figure.met would count it.
            count += figure.met == false ? 1 : 0;
        }
    }
    return count;
}

void FigureTable::print() const {
    std::printf("\n%-46s %-18s %-14s %s\n", "figure", "value", "acceptable", "verdict");
    std::printf("%s\n", std::string(88, '-').c_str());
    // In the order of their numbers, whatever order they were measured in.
    std::vector<const Part*> ordered;
    for (const Part& part : parts_) {
        ordered.push_back(&part);
    }
    // Titles compare as text: "2a." comes before "2b.", but "10." would come before "2.". Sorting
    // pointers leaves parts_ as it was.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Part* a, const Part* b) { return a->title < b->title; });
    for (const Part* partPointer : ordered) {
        const Part& part = *partPointer;
        std::printf("%s\n", part.title.c_str());
        for (const Figure& figure : part.figures) {
            const char* verdict = !figure.met ? "" : *figure.met ? "ok" : "SHORT";
            std::printf("  %-44s %-18s %-14s %s\n", figure.name.c_str(), figure.value.c_str(),
                        figure.limit.c_str(), verdict);
        }
        std::printf("  how: %s\n", part.how.c_str());
    }
    std::printf("%s\n", std::string(88, '-').c_str());
    const int count = shortfalls();
    std::printf("%d figure%s short of what a player would accept\n", count, count == 1 ? "" : "s");
}

std::string format(const char* pattern, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, pattern);
    // Longer text is cut to 511 characters, leaving room for the closing zero.
    std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

}  // namespace bench
