# Draws the table of layers (cmake/layers.cmake) as the README shows it: top down, each layer
# with the layers it uses and the outside libraries it may include.
#   cmake -P cmake/layer_picture.cmake                    prints the picture
#   cmake -DREADME=README.md -P cmake/layer_picture.cmake  fails unless the README holds it
cmake_minimum_required(VERSION 3.18)
get_filename_component(SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)
macro(kazootron_layer)
  kazootron_read_layer(${ARGV})
endmacro()
include(${SOURCE_ROOT}/cmake/layers.cmake)
get_property(layers GLOBAL PROPERTY KAZOOTRON_LAYERS)
list(REVERSE layers)

set(picture "layer               uses\n")
foreach(layer ${layers})
  get_property(uses GLOBAL PROPERTY KAZOOTRON_LAYER_USES_${layer})
  get_property(outside GLOBAL PROPERTY KAZOOTRON_LAYER_OUTSIDE_${layer})
  string(JOIN ", " uses_text ${uses} ${outside})
  if(uses_text STREQUAL "")
    set(uses_text "-")
  endif()
  string(LENGTH ${layer} length)
  math(EXPR padding "20 - ${length}")
  string(REPEAT " " ${padding} spaces)
  string(APPEND picture "${layer}${spaces}${uses_text}\n")
endforeach()

if(NOT README)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${picture}")
  return()
endif()
file(READ ${README} text)
string(FIND "${text}" "```text\n${picture}```" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README} does not picture the table of layers as it is now; its "
                      "architecture section should hold, in a ```text block:\n${picture}"
                      "(printed by: cmake -P cmake/layer_picture.cmake)")
endif()
