# Tries, in the real build, the includes that the table of layers forbids: each probe is compiled
# as a file of its layer, with that layer's own compile command, and must not compile, naming
# the layer; the layer check must refuse it too, naming the rule. An include the table allows
# compiles, so a refusal is the rule's and not a broken command.
# Run as: cmake -DSOURCE_ROOT=<root> -DBUILD=<build dir> -DWORK=<scratch dir> -P <this file>
cmake_minimum_required(VERSION 3.19)

# Each probe: its layer, its file, what it holds, what the compiler says and what the check says
# (nothing, for the one the table allows).
set(probe_layers shows shows game battle)
set(probe_files battle_probe.cpp cycle_probe.cpp curses_probe.cpp allowed_probe.cpp)
set(probe_battle_probe.cpp
    "#include <battle/battle.h>\nvoid probe(game::Context& c) { battle::runBattle(c); }\n")
set(probe_cycle_probe.cpp
    "#include \"session/main_cycle.h\"\nvoid probe(game::Context& c) { session::mainCycle(c); }\n")
set(probe_curses_probe.cpp "#include <curses.h>\nint probe() { return LINES; }\n")
set(probe_allowed_probe.cpp
    "#include \"shows/shows.h\"\nvoid probe(game::Context& c) { shows::showSugarlips(c); }\n")
set(compiler_battle_probe.cpp "shows may not include battle/battle.h")
set(compiler_cycle_probe.cpp "shows may not include session/main_cycle.h")
set(compiler_curses_probe.cpp "game may not include <curses.h>")
set(compiler_allowed_probe.cpp "")
set(check_battle_probe.cpp "shows may not include battle")
set(check_cycle_probe.cpp "shows may not include session")
set(check_curses_probe.cpp "game may not include ncursesw")
set(check_allowed_probe.cpp "")

file(READ ${BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

# The compile command of one of the layer's own files, with that file's name as a placeholder.
function(layer_command layer result)
  string(REPLACE "/" "_" name ${layer})
  foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)
    if(command MATCHES " -o [^ ]*CMakeFiles/kazootron_${name}\\.dir/")
      string(JSON file GET "${commands}" ${index} file)
      string(REPLACE "${file}" "@SOURCE@" command "${command}")
      string(REGEX REPLACE " -o [^ ]+" " -o /dev/null" command "${command}")
      string(REGEX REPLACE " -MF [^ ]+| -MT [^ ]+| -MD" "" command "${command}")
      set(${result} "${command}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no compile command of layer ${layer} in ${BUILD}/compile_commands.json")
endfunction()

set(failures "")
foreach(layer name IN ZIP_LISTS probe_layers probe_files)
  set(source "${probe_${name}}")
  set(compiler_says "${compiler_${name}}")
  set(check_says "${check_${name}}")

  # The compiler, as the layer's own build runs it.
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/${name} "${source}")
  layer_command(${layer} command)
  string(REPLACE "@SOURCE@" "${WORK}/${name}" command "${command}")
  separate_arguments(arguments UNIX_COMMAND "${command}")
  execute_process(COMMAND ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  if(compiler_says STREQUAL "")
    if(NOT result EQUAL 0)
      string(APPEND failures "${layer}/${name}, which the table allows, did not compile:\n${said}\n")
    endif()
  elseif(result EQUAL 0)
    string(APPEND failures "${layer}/${name} compiled; it must not:\n${source}\n")
  else()
    string(FIND "${said}" "${compiler_says}" at)
    if(at EQUAL -1)
      string(APPEND failures "${layer}/${name} did not compile, but the compiler did not say "
             "\"${compiler_says}\"; it said:\n${said}\n")
    endif()
  endif()

  # The layer check, on a tree that holds the table and the probe alone.
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${SOURCE_ROOT}/cmake/layers.cmake DESTINATION ${WORK}/cmake)
  file(WRITE ${WORK}/${layer}/${name} "${source}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${WORK}
                          -P ${SOURCE_ROOT}/cmake/check_layers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(check_says STREQUAL "")
    if(NOT result EQUAL 0)
      string(APPEND failures "the layer check refused ${layer}/${name}, which the table allows:\n${said}\n")
    endif()
  else()
    string(FIND "${said}" "${check_says}" at)
    if(result EQUAL 0 OR at EQUAL -1)
      string(APPEND failures "the layer check did not refuse ${layer}/${name} with "
             "\"${check_says}\"; it said:\n${said}\n")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
