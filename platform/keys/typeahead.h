#pragma once

#include <cstddef>
#include <vector>

#include "platform/keys/key.h"

namespace platform {

class KeyDecoder;

// The keys typed and not yet taken by the game, oldest first. The PC's keyboard buffer held 15;
// a key typed while 15 waited was lost. So it is on every key source: a key held through a
// scene, or a long paste, leaves 15 keys at most for the turns after it, and a key that finds
// the buffer full costs nothing more than being looked at.
class Typeahead {
  public:
    static constexpr std::size_t kKeys = 15;

    // The PC's 15 keys; a replay's watcher, whose keys are its own commands and not the game's,
    // is given room for many more.
    explicit Typeahead(std::size_t room = kKeys) : keys_(room) {}

    // A key typed now: false if it was lost, since 15 wait.
    bool offer(Key key);
    // Every key the decoder has made of what came in, in order; those that do not fit are lost.
    void offerDecoded(KeyDecoder& decoder);

    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == keys_.size(); }
    std::size_t size() const { return count_; }
    // The oldest waiting key; there must be one.
    Key take();

  private:
    std::vector<Key> keys_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace platform
