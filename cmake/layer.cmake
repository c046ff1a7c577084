# kazootron_layer(<folder> [USES <layer>...] [OUTSIDE <library>...] [FOR terminal|web|tests]
#                 [PROGRAM <source>])
#
# Makes the target of one layer of cmake/layers.cmake: a library of every .cpp in <folder>
# (kazootron_<folder>, each / an _: kazootron_platform_web, kazootron_editions_web), linked to
# the layers it USES. It compiles against a view of the source tree that holds its own folder
# and the folders of the layers below it; in place of every other layer's headers, and of the
# headers of each outside library it does not name in OUTSIDE, the view holds a stand-in that
# stops the compiler with the rule. So an include of such a header by the name the source root
# or the library gives it, with quotes or angle brackets, does not compile. Every compile of the
# layer's files goes through cmake/compile_in_layer.sh besides, which judges the headers the
# compiler did open, whatever the include's spelling, and fails the compile with the rule.
#
# FOR: built only in the terminal edition's build (terminal and tests, the tests only with
# BUILD_TESTING) or only in the web edition's (web). PROGRAM: that source is the edition's
# `kazootron` program, built on the layer's library (when the folder has other sources).

include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)

function(kazootron_layer folder)
  kazootron_read_layer(${folder} ${ARGN})
  get_property(ARG_USES GLOBAL PROPERTY KAZOOTRON_LAYER_USES_${folder})
  get_property(ARG_OUTSIDE GLOBAL PROPERTY KAZOOTRON_LAYER_OUTSIDE_${folder})
  get_property(ARG_FOR GLOBAL PROPERTY KAZOOTRON_LAYER_FOR_${folder})
  get_property(ARG_PROGRAM GLOBAL PROPERTY KAZOOTRON_LAYER_PROGRAM_${folder})
  if((ARG_FOR STREQUAL "web" AND NOT EMSCRIPTEN)
     OR (ARG_FOR MATCHES "^(terminal|tests)$" AND EMSCRIPTEN)
     OR (ARG_FOR STREQUAL "tests" AND NOT BUILD_TESTING))
    return()
  endif()

  kazootron_layer_target(${folder} target)
  set(view ${PROJECT_BINARY_DIR}/layers/${folder})
  set_property(GLOBAL PROPERTY KAZOOTRON_LAYER_VIEW_${folder} ${view})

  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(ARG_PROGRAM)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${ARG_PROGRAM})
  endif()
  set(links)
  foreach(used ${ARG_USES})
    kazootron_layer_target(${used} used_target)
    list(APPEND links ${used_target})
  endforeach()
  set(outside_links)
  foreach(library ${ARG_OUTSIDE})
    list(APPEND outside_links ${KAZOOTRON_OUTSIDE_${library}_LINK})
  endforeach()

  # Each compile of the layer's files is judged on the headers the compiler opened.
  set(launcher sh ${PROJECT_SOURCE_DIR}/cmake/compile_in_layer.sh ${CMAKE_COMMAND}
      ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${folder} ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(sources)
    add_library(${target} STATIC ${sources})
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    target_include_directories(${target} PRIVATE ${view})
    target_compile_options(${target} PRIVATE ${KAZOOTRON_WARNINGS})
    target_link_libraries(${target} PUBLIC ${links} PRIVATE ${outside_links})
    add_dependencies(${target} kazootron_layers)
    set(program_links ${target})
  else()
    set(program_links ${links})
  endif()
  if(ARG_PROGRAM)
    add_executable(kazootron ${PROJECT_SOURCE_DIR}/${folder}/${ARG_PROGRAM})
    set_target_properties(kazootron PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    target_include_directories(kazootron PRIVATE ${view})
    target_compile_options(kazootron PRIVATE ${KAZOOTRON_WARNINGS})
    target_link_libraries(kazootron PRIVATE ${program_links} ${outside_links})
    add_dependencies(kazootron kazootron_layers)
  endif()
endfunction()

# Lays out each layer's view once the whole table is read: a folder of links to the folders it
# sees, laid out as in the source tree, and a stand-in that stops the compiler with the rule for
# every header of a layer it does not see and of an outside library it does not use.
function(kazootron_layer_views)
  get_property(layers GLOBAL PROPERTY KAZOOTRON_LAYERS)
  foreach(layer ${layers})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    set(HEADERS_${layer} ${headers})
  endforeach()
  foreach(layer ${layers})
    get_property(view GLOBAL PROPERTY KAZOOTRON_LAYER_VIEW_${layer})
    if(NOT view)
      continue()  # not built in this edition
    endif()
    get_property(sees GLOBAL PROPERTY KAZOOTRON_LAYER_SEES_${layer})
    get_property(outside GLOBAL PROPERTY KAZOOTRON_LAYER_OUTSIDE_${layer})
    file(REMOVE_RECURSE ${view})  # removes the links, never what they point to
    foreach(other ${layers})
      if(other IN_LIST sees)
        get_filename_component(parent ${view}/${other} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${other} ${view}/${other} SYMBOLIC)
      else()
        foreach(header ${HEADERS_${other}})
          file(WRITE ${view}/${header}
               "#error \"${layer} may not include ${header}: in the table of layers (cmake/layers.cmake) ${layer} does not use ${other}\"\n")
        endforeach()
      endif()
    endforeach()
    foreach(library ${KAZOOTRON_OUTSIDE_LIBRARIES})
      if(library IN_LIST outside)
        continue()
      endif()
      foreach(header ${KAZOOTRON_OUTSIDE_${library}_HEADERS})
        file(WRITE ${view}/${header}
             "#error \"${layer} may not include <${header}>: in the table of layers (cmake/layers.cmake) ${layer} does not use ${library}\"\n")
      endforeach()
    endforeach()
  endforeach()
endfunction()
