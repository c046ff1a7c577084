# Judges the headers that one compile of a layer's file opened against the table of layers
# (cmake/layers.cmake), from the compiler's own list of them (-H: a line a header, its dots the
# depth of the include, so that the header each one was opened from is known). Each header of
# the source tree is judged by where it really is, links followed, and against the layer of the
# nearest of the source tree's files it was opened from: a show's file that reaches the battle's
# header by a macro, an absolute path, a link, a comment or a split line inside the directive
# fails all the same, and so does a header of the game that includes the session, though only
# the session's files compile it. A header of an outside library is judged against the layer
# whose file included it itself. Headers of the build (the stand-ins of cmake/layer.cmake stop
# the compile themselves) and the compiler's own are not judged.
# Run by cmake/compile_in_layer.sh after each compile:
#   cmake -DSOURCE_ROOT=<root> -DBINARY_ROOT=<build> -DLAYER=<the file's layer>
#         -DSOURCE=<the file compiled> -DOPENED=<what the compiler said> -P <this file>
cmake_minimum_required(VERSION 3.19)
set(table_root ${SOURCE_ROOT})
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)
macro(kazootron_layer)
  kazootron_read_layer(${ARGV})
endmacro()
include(${table_root}/cmake/layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)

# The trees a header may be in: the source tree, the build's, and the tree the compiled file is
# in (the source tree, but for a probe of the layer tests). A path is in the one of them that is
# deepest, as the build's tree may be inside the source tree.
file(REAL_PATH "${SOURCE_ROOT}" real_source_root)
file(REAL_PATH "${BINARY_ROOT}" real_binary_root)
file(REAL_PATH "${SOURCE}" real_source)
string(FIND "${real_source}" "/${LAYER}/" at REVERSE)
string(SUBSTRING "${real_source}" 0 ${at} real_file_root)
set(trees "${real_source_root}/" "${real_binary_root}/" "${real_file_root}/")
set(tree_kinds source built source)

# Where a path the compiler opened really is: "source" with its path from the root of its tree,
# or "built" for one of the build's, or "outside" for any other.
function(place_of path where relative)
  set(${relative} "" PARENT_SCOPE)
  set(${where} outside PARENT_SCOPE)
  if(path MATCHES "^/usr/")
    string(FIND "${path}" "${real_source_root}/" in_source)
    string(FIND "${path}" "${real_binary_root}/" in_build)
    if(NOT in_source EQUAL 0 AND NOT in_build EQUAL 0)
      return()  # the compiler's own headers and the system's
    endif()
  endif()
  file(REAL_PATH "${path}" real)
  set(deepest 0)
  foreach(tree kind IN ZIP_LISTS trees tree_kinds)
    string(LENGTH "${tree}" length)
    string(SUBSTRING "${real}/" 0 ${length} start)
    if(start STREQUAL tree AND length GREATER deepest)
      set(deepest ${length})
      string(SUBSTRING "${real}" ${length} -1 from_root)
      set(${where} ${kind} PARENT_SCOPE)
      set(${relative} "${from_root}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

place_of("${SOURCE}" where source_file)
if(NOT source_file)
  set(source_file "${SOURCE}")
endif()
# For each depth of the includes under way: the layer of the nearest file of the source tree
# above it and that file, and the layer of the header at that depth itself ("" outside one).
set(nearest_0 ${LAYER})
set(nearest_file_0 ${source_file})
set(own_0 ${LAYER})

set(faults "")
file(STRINGS "${OPENED}" lines REGEX "^\\.+ ")
foreach(line ${lines})
  string(REGEX MATCH "^(\\.+) (.*)$" parts "${line}")
  string(LENGTH "${CMAKE_MATCH_1}" depth)
  set(path "${CMAKE_MATCH_2}")
  math(EXPR above "${depth} - 1")
  set(includer_layer "${nearest_${above}}")
  set(includer_file "${nearest_file_${above}}")
  set(nearest_${depth} "${includer_layer}")
  set(nearest_file_${depth} "${includer_file}")
  set(own_${depth} "")

  place_of("${path}" where relative)
  if(where STREQUAL "source")
    # Named as the source tree has it, and as it was opened when that was through a link.
    set(named "${relative}")
    string(LENGTH "/${relative}" length)
    string(LENGTH "${path}" path_length)
    if(path_length GREATER_EQUAL length)
      math(EXPR from "${path_length} - ${length}")
      string(SUBSTRING "${path}" ${from} -1 end)
    endif()
    if(NOT path_length GREATER_EQUAL length OR NOT end STREQUAL "/${relative}")
      set(named "${path}, which is ${relative}")
    endif()
    kazootron_layer_of("${relative}" header_layer)
    if(NOT header_layer)
      if(includer_layer)
        string(APPEND faults "${includer_file} opened ${named}: ${includer_layer} may not "
               "include what is in no layer\n")
      endif()
      continue()
    endif()
    if(NOT relative MATCHES "\\.h$")
      # The layer check reads a layer's .h and .cpp files; an include in a header of another
      # kind would be seen by nothing when what it opens was opened earlier in the compile (the
      # compiler lists a header once), so only .h files are opened.
      string(APPEND faults "${includer_file} opened ${named}: a layer's header is a .h file, "
             "whose includes the layer check reads\n")
    endif()
    set(own_${depth} ${header_layer})
    set(nearest_${depth} ${header_layer})
    set(nearest_file_${depth} "${relative}")
    if(includer_layer)
      get_property(sees GLOBAL PROPERTY KAZOOTRON_LAYER_SEES_${includer_layer})
      if(NOT header_layer IN_LIST sees)
        kazootron_broken_rule(${includer_layer} ${header_layer} rule)
        string(APPEND faults "${includer_file} opened ${named}: ${rule}\n")
      endif()
    endif()
  elseif(own_${above})  # outside the source tree, or in the build's (a cross build's root)
    kazootron_library_opened("${path}" library)
    get_property(outside GLOBAL PROPERTY KAZOOTRON_LAYER_OUTSIDE_${own_${above}})
    if(library AND NOT library IN_LIST outside)
      kazootron_broken_rule(${own_${above}} ${library} rule)
      string(APPEND faults "${includer_file} opened ${path}: ${rule}\n")
    endif()
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "A header the compiler opened goes against the table of layers "
                      "(cmake/layers.cmake):\n${faults}")
endif()
