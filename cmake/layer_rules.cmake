# Which folders the files of each folder may include from, besides their own folder and the
# standard library. The game is layered from the top down:
#
#   session -> mainCycle -> battle -> shows -> game stages and figures -> platform core
#
# and the platform core itself, part by part, from the console down to the screen and the
# clock. The back ends (ncurses, sdl, web, testing) sit beside the core and use it; the game
# never sees them. app/, tests/, bench/, tools/ and fuzz/ put everything together and are not
# layered.
set(KAZOOTRON_PLATFORM_CORE
    platform/base platform/time platform/chance platform/screen platform/keys platform/sound
    platform/console platform/recording)

set(LAYER_platform/base "")
set(LAYER_platform/time "")
set(LAYER_platform/chance "")
set(LAYER_platform/posix "")
set(LAYER_platform/screen platform/base)
set(LAYER_platform/keys platform/screen platform/base)
set(LAYER_platform/sound platform/time platform/base)
set(LAYER_platform/console
    platform/keys platform/screen platform/sound platform/time platform/chance platform/base)
set(LAYER_platform/recording platform/console ${LAYER_platform/console})
set(LAYER_platform/ncurses ${KAZOOTRON_PLATFORM_CORE} platform/posix)
set(LAYER_platform/sdl ${KAZOOTRON_PLATFORM_CORE} platform/posix)
set(LAYER_platform/web ${KAZOOTRON_PLATFORM_CORE})
set(LAYER_platform/testing ${KAZOOTRON_PLATFORM_CORE})
set(LAYER_game ${KAZOOTRON_PLATFORM_CORE})
set(LAYER_shows game ${KAZOOTRON_PLATFORM_CORE})
set(LAYER_battle shows game ${KAZOOTRON_PLATFORM_CORE})
# The session, the same in both editions, plays the whole game on the platform core.
set(LAYER_session game ${KAZOOTRON_PLATFORM_CORE})

# The one call up a layer that the design has: the main cycle, in game/, runs the battle.
set(LAYER_FILE_game/main_cycle.cpp battle shows ${LAYER_game})

# Libraries of the outside world, and the only folders that may include them.
set(LIBRARY_HEADERS "curses.h|ncurses.h|ncursesw/|term.h|termcap.h" "SDL" "emscripten")
set(LIBRARY_FOLDERS_curses.h|ncurses.h|ncursesw/|term.h|termcap.h platform/ncurses)
set(LIBRARY_FOLDERS_SDL platform/sdl)
set(LIBRARY_FOLDERS_emscripten platform/web app/web_main.cpp)
