/*
 * Builds the back ends of one game, lets the caller wrap them, plays on a console over them and
 * turns the way the game ended into an exit status. The back ends are locals tied together by
 * lambdas that capture them by reference, so those callbacks may run only while this function
 * does. Messages wait in strings until the terminal has been closed.
 */
#include "app/game_session.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/program_end.h"
#include "platform/console/game_hold.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/ncurses/system_clock.h"
#include "platform/ncurses/terminal_check.h"
#include "platform/ncurses/terminal_restore.h"
#include "platform/sdl/sdl_tone_sink.h"
#include "platform/sound/tone_sink.h"

namespace app {

int runInTerminal(const Options& options, const std::function<void(platform::Console&)>& play,
                  const Interpose& interpose) {
    // A terminal the game cannot drive is refused before anything touches it.
    if (const std::optional<std::string> problem = platform::terminalUnfitForGame()) {
        std::fprintf(stderr, "kazootron: %s.\n", problem->c_str());
        return 2;
    }
    // Whatever a library prints by itself (the sound system where there is no sound card, for
    // one) must not land on the game screen.
    platform::silenceStandardError();

    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink silence;
    std::unique_ptr<platform::SdlToneSink> sound;
    std::string soundMessage;
    if (!options.mute) {
        sound = platform::SdlToneSink::open(clock, soundMessage);
    }
    // sound is null after --mute or when open gave nothing; the console gets a sink either way.
    platform::ToneSink& toneSink = sound ? static_cast<platform::ToneSink&>(*sound)
                                         : static_cast<platform::ToneSink&>(silence);

    platform::NcursesTerminal terminal;
    platform::GameHold hold(clock, toneSink);
    terminal.setHoldCallbacks([&] { hold.hold(); }, [&] { hold.release(); });
    clock.setInterruptHandler([&] { terminal.handlePendingSignals(); });
    // interpose may swap any of these three, but the hold and the interrupt handler stay tied to
    // the real terminal and clock.
    BackEnds backEnds{&terminal, &clock, &timeOfDay};
    if (interpose) {
        backEnds = interpose(backEnds);
    }
    platform::Console console(*backEnds.terminal, *backEnds.clock, toneSink, *backEnds.timeOfDay);

    int status = 0;
    std::string failure;
    // ProgramEnd is an ordinary ending and leaves the status 0; the two failures below set it to
    // 1.
    try {
        play(console);
    } catch (const platform::ProgramEnd&) {
    } catch (const platform::IllegalFunctionCall& error) {
        failure = error.what();
        status = 1;
    } catch (const std::exception& error) {
        failure = std::string("kazootron: ") + error.what();
        status = 1;
    }
    terminal.close();
    // A device lost during play replaces the message open may have left, so one notice about sound
    // is printed at most.
    if (sound && sound->deviceLost()) {
        soundMessage = sound->silenceNotice();
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
    }
    if (!soundMessage.empty()) {
        std::fprintf(stderr, "kazootron: %s\n", soundMessage.c_str());
    }
    return status;
}

}  // namespace app
