# The table of layers, bottom up: each layer is a folder and one target, and it uses only the
# layers it names, and those below them; each edge is one that an include of the layer needs.
# The build makes the targets from this table (cmake/layer.cmake) and judges each compile on the
# headers the compiler opened (cmake/judge_opened_headers.cmake), and the layer check
# (cmake/check_layers.cmake) reads the same table to name the rule a stray include breaks or
# the edge no include needs. The README's picture of the layers is printed from it by
# cmake/layer_picture.cmake (cmake -P cmake/layer_picture.cmake), which a test keeps the same.

# What the tests and the benchmark measure sound with.
kazootron_layer(measurement FOR tests)

# The platform core, which every edition builds: the screen, the keys, the sound and the clock,
# and the console that holds them for the game.
kazootron_layer(platform/base)
kazootron_layer(platform/time)
kazootron_layer(platform/chance)
kazootron_layer(platform/screen USES platform/base)
kazootron_layer(platform/keys USES platform/screen)
kazootron_layer(platform/sound USES platform/time platform/base)
kazootron_layer(platform/console USES platform/keys platform/sound platform/chance)

# The back ends, each named by what it runs on, beside the core: the POSIX clock and signals, the
# terminal through ncursesw, the sound through SDL2, the browser page, and the test back end
# (a virtual clock, scripted keys, an in-memory screen, a tone log).
kazootron_layer(platform/posix USES platform/time FOR terminal)
kazootron_layer(platform/ncurses USES platform/console platform/posix OUTSIDE ncursesw
                FOR terminal)
kazootron_layer(platform/sdl USES platform/sound platform/posix OUTSIDE sdl2 FOR terminal)
kazootron_layer(platform/web USES platform/console OUTSIDE emscripten FOR web)
kazootron_layer(platform/testing USES platform/console FOR tests)

# The recording of a game, on the core: its file's format and the game code of a shared link,
# the recorder and the replayer.
kazootron_layer(recording USES platform/console)

# The game, on the core alone: the stages and figures, the superpower shows on them, the battle
# that runs the shows, and the session both editions play, record or replay a game in.
kazootron_layer(game USES platform/console)
kazootron_layer(shows USES game)
kazootron_layer(battle USES shows)
kazootron_layer(session USES battle recording)

# The two editions, each the session on its own back ends.
kazootron_layer(editions/terminal USES session platform/ncurses platform/sdl PROGRAM main.cpp
                FOR terminal)
kazootron_layer(editions/web USES session platform/web OUTSIDE emscripten PROGRAM main.cpp
                FOR web)

