#pragma once

#include <cstddef>

#include "platform/console/terminal.h"
#include "platform/keys/key.h"
#include "platform/keys/typeahead.h"

namespace platform {

// A terminal with a keyboard, as every back end is: the keys typed and not yet taken by the
// game wait here, in its one typeahead, however they came in, and a key that finds the
// typeahead full is lost there. A back end only brings in what was typed; the game's wait for
// a key, and the keys kept, are the same for all of them.
class KeyboardTerminal : public Terminal {
  public:
    Key waitForKey() final {
        bringInKeys(typeahead_);
        return typeahead_.take();
    }

    // Room for this many keys in place of the PC's 15: for a replay, whose keys come from its
    // recording, so that the typeahead holds only its watcher's.
    void makeRoomForKeys(std::size_t keys) { typeahead_ = Typeahead(keys); }

  protected:
    // Puts into the typeahead every key typed since the last call (those that do not fit are
    // lost), and returns once it holds a key; a back end with no key to give throws.
    virtual void bringInKeys(Typeahead& typeahead) = 0;

    Typeahead& typeahead() { return typeahead_; }
    const Typeahead& typeahead() const { return typeahead_; }

  private:
    Typeahead typeahead_;
};

}  // namespace platform
