#pragma once

namespace session {

// Told where each game begins, at its title before anything of it is drawn: the one place the
// whole game is in its console and its recording, so that a replay being watched can take the
// game up again there without playing everything before it.
class GameStarts {
  public:
    virtual ~GameStarts() = default;
    virtual void gameBegins() = 0;
};

// While one lives, the games the main cycle begins are told to `starts`.
class ToldOfGameStarts {
  public:
    explicit ToldOfGameStarts(GameStarts& starts);
    ~ToldOfGameStarts();
    ToldOfGameStarts(const ToldOfGameStarts&) = delete;
    ToldOfGameStarts& operator=(const ToldOfGameStarts&) = delete;

  private:
    GameStarts* before_;
};

// The main cycle's word that a game begins.
void noteGameStart();

}  // namespace session
