# Fails, naming each, for a layer of the table of layers (cmake/layers.cmake) whose tests are not
# at its own path below tests/: tests/platform/sound/ for platform/sound, and so on, a GoogleTest
# file (*_test.cpp) or a browser test (*.test.mjs) there. So a newcomer finds a folder's tests
# where the folder is, and a new layer comes with its own.
# Run as: cmake -DSOURCE_ROOT=<the project's root> -P <this file>
cmake_minimum_required(VERSION 3.18)
include(${SOURCE_ROOT}/cmake/layer_table.cmake)
macro(kazootron_layer)
  kazootron_read_layer(${ARGV})
endmacro()
include(${SOURCE_ROOT}/cmake/layers.cmake)
get_property(layers GLOBAL PROPERTY KAZOOTRON_LAYERS)
set(missing "")
foreach(layer ${layers})
  file(GLOB tests ${SOURCE_ROOT}/tests/${layer}/*_test.cpp ${SOURCE_ROOT}/tests/${layer}/*.test.mjs)
  if(NOT tests)
    string(APPEND missing "  ${layer}: no test in tests/${layer}/\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "A layer's tests are not at its own path:\n${missing}")
endif()
list(LENGTH layers count)
message(STATUS "each of the ${count} layers has its tests at its own path")
