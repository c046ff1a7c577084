#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/keys/key.h"
#include "platform/keys/key_decoder.h"
#include "platform/keys/typeahead.h"

namespace platform {

// Where a terminal's bytes come from: standard input in play, a script on a virtual clock in
// tests.
class KeyBytes {
  public:
    virtual ~KeyBytes() = default;
    // Waits up to `timeoutMilliseconds` (-1: for ever) for the terminal to send something and
    // gives what it sent, which is empty when the wait was ended by something else (a signal);
    // no value if the timeout passed with nothing sent.
    virtual std::optional<std::string> receive(int timeoutMilliseconds) = 0;
};

// The keys of a terminal that sends bytes: decoded with its key table, put into the terminal's
// typeahead, and a lone Escape told from the start of an escape sequence by the pause after it.
class KeyReader {
  public:
    // How long the terminal may take between the bytes of one escape sequence before a lone
    // Escape is taken to be the Escape key: long enough for a sequence over a slow link, short
    // enough not to be felt.
    static constexpr int kEscapeDelayMilliseconds = 100;

    explicit KeyReader(KeyTable table = {}, int escapeDelayMilliseconds = kEscapeDelayMilliseconds);

    // Reads in what the terminal has sent already, without waiting: as if it had come in as
    // typed, the first keys fill the typeahead and the rest are lost.
    void takeInTypeahead(KeyBytes& bytes, Typeahead& typeahead);
    // Takes in what the terminal has sent, and returns once the typeahead holds a key.
    void waitForKey(KeyBytes& bytes, Typeahead& typeahead);
    // The same, but false, with no key in the typeahead, once `millisecondsLeft`, asked before
    // each wait, says that no time is left (0); -1 is for ever.
    bool waitForKeyWithin(KeyBytes& bytes, Typeahead& typeahead,
                          const std::function<int()>& millisecondsLeft);

  private:
    // False only if the timeout passed with nothing sent.
    bool read(KeyBytes& bytes, Typeahead& typeahead, int timeoutMilliseconds);

    KeyDecoder decoder_;
    int escapeDelayMilliseconds_;
};

}  // namespace platform
