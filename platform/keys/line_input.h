#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys/key.h"
#include "platform/screen/screen_model.h"

namespace platform {

// A typed line, echoed through the screen model so that it obeys the same writing rules as
// everything else the game writes.
class LineInput {
  public:
    // Longer lines are not taken: the PC's line editor stops at 255 characters too.
    static constexpr std::size_t kMaximumLength = 255;

    LineInput(ScreenModel& screen, std::function<Key()> nextKey)
        : screen_(screen), nextKey_(std::move(nextKey)) {}

    // Writes the prompt and "? ", takes keys up to Enter, and returns the answer without its
    // leading and trailing blanks. A line of more than one comma-separated item is refused
    // with "Redo from start" and asked again.
    std::string read(std::string_view prompt);

  private:
    std::string editLine();

    ScreenModel& screen_;
    std::function<Key()> nextKey_;
};

// The single item of a typed line, or nothing if it holds more than one. Commas inside double
// quotes belong to the item; a quoted item is returned without its quotes.
std::optional<std::string> singleItem(std::string_view line);

}  // namespace platform
