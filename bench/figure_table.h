#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One measured figure beside what a player would put up with.
struct Figure {
    std::string name;
    std::string value;  // already formatted, with its unit
    std::string limit;  // what a player would accept, or empty for a figure given for interest
    std::optional<bool> met;  // whether the value is within the limit; none when there is no limit
};

// Every figure of the run, grouped by part, each part with a line on how it was measured; printed
// as one table at the end.
class FigureTable {
  public:
    void beginPart(std::string title, std::string how);
    void add(Figure figure);
    // The table as text: each column as wide as its widest entry, measured in the cells a
    // terminal shows (a UTF-8 character is one), so that every row keeps to the columns.
    std::string render() const;
    void print() const;
    // How many figures fall short of their limit.
    int shortfalls() const;

  private:
    struct Part {
        std::string title;
        std::string how;
        std::vector<Figure> figures;
    };
    std::vector<Part> parts_;
};

// printf into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bench
