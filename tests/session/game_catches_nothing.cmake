# A watched replay goes back by unwinding the game (session/watched_replay.cpp): what it throws
# must pass out through every frame of the game's own code, which therefore catches nothing, and
# above all never everything. Names each catch that comes into the game's code, by its file
# and its line's text.
# Usage: cmake -DSOURCE_ROOT=<checkout> -P game_catches_nothing.cmake
file(GLOB_RECURSE sources ${SOURCE_ROOT}/game/*.cpp ${SOURCE_ROOT}/game/*.h
     ${SOURCE_ROOT}/battle/*.cpp ${SOURCE_ROOT}/battle/*.h ${SOURCE_ROOT}/shows/*.cpp
     ${SOURCE_ROOT}/shows/*.h)
list(APPEND sources ${SOURCE_ROOT}/session/main_cycle.cpp)
list(LENGTH sources count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} files of the game's code found under ${SOURCE_ROOT}")
endif()
set(catches "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "(^|[^A-Za-z0-9_])catch[ \t]*\\(")
  file(RELATIVE_PATH name ${SOURCE_ROOT} ${source})
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND catches "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(catches)
  message(FATAL_ERROR "the game's code catches, and a watched replay's rewind may be caught "
                      "there and lost:${catches}")
endif()
message(STATUS "${count} files of the game's code, no catch in any")
