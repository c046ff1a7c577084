#include "session/game_starts.h"

namespace session {
namespace {

// The game runs on one thread; a replay's games are told to the replay that plays them.
thread_local GameStarts* told = nullptr;

}  // namespace

ToldOfGameStarts::ToldOfGameStarts(GameStarts& starts) : before_(told) {
    told = &starts;
}

ToldOfGameStarts::~ToldOfGameStarts() {
    told = before_;
}

void noteGameStart() {
    if (told != nullptr) {
        told->gameBegins();
    }
}

}  // namespace session
