# Tries, in the real build, the includes that the table of layers forbids, in every spelling that
# reaches a forbidden header: each probe is a small tree of files, one of them compiled as a file
# of its layer with that layer's own compile command and compiler launcher, and the layer check
# run on the tree. Each must fail the compile, or the check, with what it names: the rule the
# include breaks, or the spelling the check refuses. The probes the table allows compile and
# pass, so a refusal is the rule's and not a broken command.
# Run as: cmake -DSOURCE_ROOT=<root> -DBUILD=<build dir> -DWORK=<scratch dir>
#   -DLAUNCHERS=<layer>=<its launcher, | between the words>,...
#   -DSDL_AUDIO_HEADER=<the path of SDL's SDL_audio.h> -P <this file>
cmake_minimum_required(VERSION 3.19)

# A show that calls the battle, and a session that calls what a header of the game brings.
set(calls_battle "void probe(game::Context& c) { battle::runBattle(c); }\n")
set(calls_cycle "void probe(game::Context& c) { session::mainCycle(c); }\n")
set(angle "#include <battle/battle.h>\n${calls_battle}")
set(from_root "#include \"battle/battle.h\"\n${calls_battle}")
set(relative "#include \"../battle/battle.h\"\n${calls_battle}")
set(macro "#define BATTLE_HEADER \"../battle/battle.h\"\n#include BATTLE_HEADER\n${calls_battle}")
set(absolute "#include \"${SOURCE_ROOT}/battle/battle.h\"\n${calls_battle}")
set(through_link "#include \"battle_link.h\"\n${calls_battle}")
set(through_linked_folder "#include \"battle_folder/battle.h\"\n${calls_battle}")
set(comment_inside "#include /* why */ \"../battle/battle.h\"\n${calls_battle}")
set(split_line "#inc\\\nlude \"../battle/battle.h\"\n${calls_battle}")
set(digraph "%:include \"../battle/battle.h\"\n${calls_battle}")
set(imported "#import <battle/battle.h>\n${calls_battle}")
set(upward_header "#pragma once\n#include \"session/main_cycle.h\"\n")
set(includes_upward_header "#include \"../game/upward_probe.h\"\n${calls_cycle}")
# A header of the game that is no .h, opened by a session's file only after the session's header
# it includes: the compiler lists that header once, where the session opened it.
set(upward_other_kind "#pragma once\n#include \"session/main_cycle.h\"\n")
string(CONCAT includes_upward_after_own "#include \"session/main_cycle.h\"\n"
       "#include \"../game/upward_probe.inc\"\n${calls_cycle}")
# A header of the game that names the session's header as a folder given to the compile finds it.
set(upward_elsewhere "#pragma once\n#include \"main_cycle.h\"\n")
string(CONCAT includes_upward_elsewhere "#include \"session/main_cycle.h\"\n"
       "#include \"../game/upward_probe.h\"\n${calls_cycle}")
# A show that includes only the game, given the battle's header by the compile's flags.
set(forced_include "#include \"game/game_state.h\"\n${calls_battle}")
set(upward_angled "#pragma once\n#include <battle.h>\n")
string(CONCAT includes_angled_after_own "#include \"battle/battle.h\"\n"
       "#include \"../game/upward_probe.h\"\n${calls_battle}")
set(curses "#include <curses.h>\nint probe() { return LINES; }\n")
set(curses_unlisted "#include <unctrl.h>\nint probe() { return unctrl('a')[0]; }\n")
set(sdl_unlisted "#include <SDL2/SDL_timer.h>\nint probe() { return int(SDL_GetTicks()); }\n")
set(sound_by_path "#include \"${SDL_AUDIO_HEADER}\"\nint probe() { return SDL_MIX_MAXVOLUME; }\n")
string(CONCAT allowed "#include \"game/game_state.h\"\n#include \"shows/shows.h\"\n"
       "void probe(game::Context& c) { shows::animateSugarlips(c); }\n")

# Each probe: its name, then
#   COMPILE <layer> <file>: the file compiled, as a file of that layer;
#   CHECK <layer>: the layer whose files the layer check reads;
#   FILE <path> <variable>: a file of the probe's tree and what it holds;
#   LINK <path> <target>: a link in the probe's tree;
#   TABLE <from> <to>: the table of layers with <from> written as <to>;
#   FLAGS <flag>...: given to the compile after the layer's own;
#   COMPILER_SAYS, CHECK_SAYS: what each must say as it fails ("" for one that must pass).
set(probes "")
macro(probe name)
  list(APPEND probes ${name})
  set(probe_${name} ${ARGN})
endmacro()
set(battle_rule "shows may not include battle (in the table of layers shows uses game)")
set(named_plainly "names its header from the source root")
set(with_include "a layer's file names a header with #include")
set(quoted_from_root "a quoted include names a header of the source tree")
set(session_rule "game may not include session (in the table of layers game uses platform/console)")
string(CONCAT unneeded_edge "the table says shows uses platform/chance, but no include of shows "
       "names a header of platform/chance: an edge no include needs")
probe(angle COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp angle
      COMPILER_SAYS "shows may not include battle/battle.h" CHECK_SAYS "${battle_rule}")
probe(from_root COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp from_root
      COMPILER_SAYS "shows may not include battle/battle.h" CHECK_SAYS "${battle_rule}")
probe(relative COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp relative
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "${named_plainly}")
probe(macro COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp macro
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "a computed include")
probe(absolute COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp absolute
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "${named_plainly}")
probe(through_link COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp through_link
      LINK shows/battle_link.h ${SOURCE_ROOT}/battle/battle.h
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "shows/battle_link.h is a link")
probe(through_linked_folder COMPILE shows shows/probe.cpp CHECK shows
      FILE shows/probe.cpp through_linked_folder LINK shows/battle_folder ${SOURCE_ROOT}/battle
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "shows/battle_folder is a link")
probe(comment_inside COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp comment_inside
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "${named_plainly}")
probe(split_line COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp split_line
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "${named_plainly}")
probe(digraph COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp digraph
      COMPILER_SAYS "${battle_rule}" CHECK_SAYS "${named_plainly}")
probe(imported COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp imported
      COMPILER_SAYS "shows may not include battle/battle.h" CHECK_SAYS "${with_include}")
probe(upward_header COMPILE session session/probe.cpp CHECK game
      FILE game/upward_probe.h upward_header FILE session/probe.cpp includes_upward_header
      COMPILER_SAYS "game/upward_probe.h opened session/main_cycle.h: ${session_rule}"
      CHECK_SAYS "game/upward_probe.h includes \"session/main_cycle.h\": ${session_rule}")
probe(curses COMPILE game game/probe.cpp CHECK game FILE game/probe.cpp curses
      COMPILER_SAYS "game may not include <curses.h>" CHECK_SAYS "game may not include ncursesw")
probe(upward_other_kind COMPILE session session/probe.cpp CHECK game
      FILE game/upward_probe.inc upward_other_kind FILE session/probe.cpp includes_upward_after_own
      TABLE "kazootron_layer(game USES platform/console)" "kazootron_layer(game)"
      COMPILER_SAYS "session/probe.cpp opened game/upward_probe.inc: a layer's header is a .h file"
      CHECK_SAYS "")
probe(upward_elsewhere COMPILE session session/probe.cpp CHECK game
      FILE game/upward_probe.h upward_elsewhere FILE session/probe.cpp includes_upward_elsewhere
      COMPILER_SAYS "main_cycle.h: No such file or directory"
      CHECK_SAYS "game/upward_probe.h includes \"main_cycle.h\": ${quoted_from_root}")
probe(upward_angled COMPILE session session/probe.cpp CHECK game
      FILE game/upward_probe.h upward_angled FILE session/probe.cpp includes_angled_after_own
      COMPILER_SAYS "battle.h: No such file or directory"
      CHECK_SAYS "game/upward_probe.h includes <battle.h>: that is battle/battle.h")
probe(forced_include COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp forced_include
      FLAGS -include ${SOURCE_ROOT}/battle/battle.h
      COMPILER_SAYS "the compile is given -include" CHECK_SAYS "")
probe(curses_unlisted COMPILE game game/probe.cpp CHECK game FILE game/probe.cpp curses_unlisted
      COMPILER_SAYS "game may not include <unctrl.h>" CHECK_SAYS "game may not include ncursesw")
probe(sdl_unlisted COMPILE game game/probe.cpp CHECK game FILE game/probe.cpp sdl_unlisted
      COMPILER_SAYS "game may not include sdl2" CHECK_SAYS "game may not include sdl2")
probe(sound_by_path COMPILE game game/probe.cpp CHECK game FILE game/probe.cpp sound_by_path
      COMPILER_SAYS "game may not include sdl2" CHECK_SAYS "${named_plainly}")
probe(allowed COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp allowed
      COMPILER_SAYS "" CHECK_SAYS "")
probe(unneeded_edge COMPILE shows shows/probe.cpp CHECK shows FILE shows/probe.cpp allowed
      TABLE "kazootron_layer(shows USES game)" "kazootron_layer(shows USES game platform/chance)"
      COMPILER_SAYS "" CHECK_SAYS "${unneeded_edge}")

file(READ ${BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

# The compile command of one of the layer's own files, with that file's name as a placeholder,
# behind the layer's compiler launcher.
function(layer_command layer result)
  string(REPLACE "/" "_" name ${layer})
  string(REGEX MATCH "(^|,)${layer}=([^,]*)" found "${LAUNCHERS}")
  if(NOT found)
    message(FATAL_ERROR "no compiler launcher of layer ${layer} in LAUNCHERS: ${LAUNCHERS}")
  endif()
  string(REPLACE "|" " " launcher "${CMAKE_MATCH_2}")
  foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)
    if(command MATCHES " -o [^ ]*CMakeFiles/kazootron_${name}\\.dir/")
      string(JSON file GET "${commands}" ${index} file)
      string(REPLACE "${file}" "@SOURCE@" command "${command}")
      string(REGEX REPLACE " -o [^ ]+" " -o /dev/null" command "${command}")
      string(REGEX REPLACE " -MF [^ ]+| -MT [^ ]+| -MD" "" command "${command}")
      set(${result} "${launcher} ${command}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no compile command of layer ${layer} in ${BUILD}/compile_commands.json")
endfunction()

# Lays out the probe's tree: the table, the probe's files and links, and each other top folder
# of the source tree as a link to it, so that ".." from a probe reaches the real layers.
function(lay_out_probe)
  cmake_parse_arguments(ARG "" "COMPILER_SAYS;CHECK_SAYS;CHECK" "COMPILE;FILE;LINK;TABLE;FLAGS"
                        ${ARGN})
  file(REMOVE_RECURSE ${WORK})
  file(READ ${SOURCE_ROOT}/cmake/layers.cmake table)
  if(ARG_TABLE)
    list(GET ARG_TABLE 0 from)
    list(GET ARG_TABLE 1 to)
    string(REPLACE "${from}" "${to}" table "${table}")
  endif()
  file(WRITE ${WORK}/cmake/layers.cmake "${table}")
  set(own_folders cmake)
  while(ARG_FILE)
    list(POP_FRONT ARG_FILE path variable)
    file(WRITE ${WORK}/${path} "${${variable}}")
    string(REGEX REPLACE "/.*" "" top ${path})
    list(APPEND own_folders ${top})
  endwhile()
  while(ARG_LINK)
    list(POP_FRONT ARG_LINK path target)
    file(CREATE_LINK ${target} ${WORK}/${path} SYMBOLIC)
  endwhile()
  file(GLOB tops RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
  foreach(top ${tops})
    if(IS_DIRECTORY ${SOURCE_ROOT}/${top} AND NOT top IN_LIST own_folders
       AND NOT top MATCHES "^(\\.|build)")
      file(CREATE_LINK ${SOURCE_ROOT}/${top} ${WORK}/${top} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Whether what was said, as it failed or passed, is what the probe expects.
function(judge what result said expected record)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  set(text "${${record}}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      string(APPEND text "${what} failed; it must pass. It said:\n${said}\n")
    endif()
  else()
    string(FIND "${said}" "${expected}" at)
    if(result EQUAL 0)
      string(APPEND text "${what} passed; it must fail with \"${expected}\"\n")
    elseif(at EQUAL -1)
      string(APPEND text "${what} failed, but did not say \"${expected}\"; it said:\n${said}\n")
    endif()
  endif()
  set(${record} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
foreach(name ${probes})
  cmake_parse_arguments(ARG "" "COMPILER_SAYS;CHECK_SAYS;CHECK" "COMPILE;FILE;LINK;TABLE;FLAGS"
                        ${probe_${name}})
  lay_out_probe(${probe_${name}})
  list(GET ARG_COMPILE 0 layer)
  list(GET ARG_COMPILE 1 file)

  # The compiler, as the layer's own build runs it.
  layer_command(${layer} command)
  string(REPLACE "@SOURCE@" "${WORK}/${file}" command "${command}")
  separate_arguments(arguments UNIX_COMMAND "${command}")
  list(APPEND arguments ${ARG_FLAGS})
  execute_process(COMMAND ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  judge("The compile of probe ${name} (${file})" "${result}" "${said}" "${ARG_COMPILER_SAYS}"
        failures)

  # The layer check, on the probe's tree.
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${WORK} -DONLY=${ARG_CHECK}
                          -P ${SOURCE_ROOT}/cmake/check_layers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  judge("The layer check of probe ${name}" "${result}" "${said}" "${ARG_CHECK_SAYS}" failures)
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
