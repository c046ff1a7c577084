// KAZOOTRON: name and colour a bean, then fight Harry the Mean Spleen.

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "game/main_cycle.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/terminal/system_clock.h"
#include "platform/tone_sink.h"

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("kazootron: this game is played in a terminal; run it from one.\n", stderr);
        return 2;
    }
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::SilentToneSink toneSink;
    platform::NcursesTerminal terminal;
    platform::Console console(terminal, clock, toneSink, timeOfDay);
    game::Context context{console, {}};
    try {
        game::mainCycle(context);
    } catch (const platform::ProgramEnd&) {
        terminal.close();
        return 0;
    } catch (const platform::IllegalFunctionCall& error) {
        terminal.close();
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        terminal.close();
        std::fprintf(stderr, "kazootron: %s\n", error.what());
        return 1;
    }
}
