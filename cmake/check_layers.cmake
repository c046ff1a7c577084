# Reads every include of every layer and refuses, with the rule it breaks, one that goes against
# the table of layers (cmake/layers.cmake): a show that includes the battle, the game that
# includes the session or a back end, curses outside the ncurses back end. It reads each
# directive as the compiler would see it (the lines a backslash splits joined, the comments on
# its line left out, #include, #include_next, #import, %:include) and takes only a header named
# plainly: "..." from the source root or beside the file, or <...>; a "..." found nowhere there,
# or a <...> that a layer's folder holds, is refused (found through a folder given to the
# compile, it is judged by nothing once its header was opened earlier in the compile). A header named through a
# macro, with "..", or by an absolute path is refused, and so is a layer's file that is a link:
# for those the text does not say which layer's header is opened. (The build judges too what
# the compiler did open, whatever the spelling: cmake/judge_opened_headers.cmake.)
# It refuses as well an edge of the table that no include needs: a layer that USES another, or
# an outside library, without including any of its headers.
# Run as: cmake -DSOURCE_ROOT=<the project's root> [-DONLY=<layer>] -P cmake/check_layers.cmake
# (ONLY: the one layer's files and edges, in a tree that may hold no other layer.)
cmake_minimum_required(VERSION 3.18)
if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "check_layers: SOURCE_ROOT is not set")
endif()
# The table as the build reads it, making no target.
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)
macro(kazootron_layer)
  kazootron_read_layer(${ARGV})
endmacro()
include(${SOURCE_ROOT}/cmake/layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/layer_rules.cmake)
get_property(layers GLOBAL PROPERTY KAZOOTRON_LAYERS)
if(ONLY)
  set(layers ${ONLY})
endif()

# The include directives of a source's text, each as "<directive> <what follows it>", comments
# on the directive's line left out.
function(include_directives text result)
  string(REGEX REPLACE "\\\\\r?\n" "" text "${text}")
  string(REGEX MATCHALL "(^|\n)[^\n]*(include|import)[^\n]*" lines "${text}")
  set(directives "")
  foreach(line ${lines})
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
    if(line MATCHES "^\n?[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_].*)?$")
      set(rest "${CMAKE_MATCH_3}")
      string(STRIP "${rest}" rest)
      list(APPEND directives "${CMAKE_MATCH_2} ${rest}")
    endif()
  endforeach()
  set(${result} "${directives}" PARENT_SCOPE)
endfunction()

# The folders of the layers and those that hold them (platform/console, platform), where an
# include reached through a folder given to the compile may find a layer's header.
set(layer_folders "")
foreach(layer ${KAZOOTRON_TABLE_LAYERS})
  set(folder ${layer})
  while(folder)
    list(APPEND layer_folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES layer_folders)

set(faults "")
foreach(layer ${layers})
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_ROOT}
       ${SOURCE_ROOT}/${layer}/*.h ${SOURCE_ROOT}/${layer}/*.cpp)
  if(NOT sources AND NOT ONLY)
    string(APPEND faults "the table names ${layer}, which holds no .h or .cpp file\n")
  endif()
  get_property(sees GLOBAL PROPERTY KAZOOTRON_LAYER_SEES_${layer})
  get_property(outside GLOBAL PROPERTY KAZOOTRON_LAYER_OUTSIDE_${layer})
  set(needed "")  # the layers and libraries the layer's includes name
  file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${layer}/*)
  foreach(folder ${folders})
    if(IS_DIRECTORY ${SOURCE_ROOT}/${folder} AND IS_SYMLINK ${SOURCE_ROOT}/${folder})
      string(APPEND faults "${folder} is a link: a layer holds its own folders (through a link, "
             "a header named in one layer is opened in another)\n")
    endif()
  endforeach()
  foreach(source ${sources})
    if(IS_SYMLINK ${SOURCE_ROOT}/${source})
      string(APPEND faults "${source} is a link: a layer holds its own files (through a link, "
             "a header named in one layer is opened in another)\n")
      continue()
    endif()
    get_filename_component(source_folder ${source} DIRECTORY)
    file(READ ${SOURCE_ROOT}/${source} text)
    include_directives("${text}" directives)
    foreach(directive ${directives})
      string(REGEX MATCH "^([a-z_]+) (.*)$" parts "${directive}")
      set(kind ${CMAKE_MATCH_1})
      set(written ${CMAKE_MATCH_2})
      if(NOT kind STREQUAL "include")
        string(APPEND faults "${source} has #${kind} ${written}: a layer's file names a header "
               "with #include\n")
        continue()
      endif()
      if(NOT written MATCHES "^([\"<])([^\">]+)[\">][ \t]*(//.*)?$")
        string(APPEND faults "${source} includes ${written}: a computed include (a macro) names "
               "no header the layer check can judge; name it as \"folder/header.h\"\n")
        continue()
      endif()
      set(quoted ${CMAKE_MATCH_1})
      set(included ${CMAKE_MATCH_2})
      string(REGEX REPLACE "[ \t]*//.*$" "" written "${written}")
      if(included MATCHES "^/" OR included MATCHES "(^|/)\\.\\.(/|$)")
        string(APPEND faults "${source} includes ${written}: a layer's include names its header "
               "from the source root (\"folder/header.h\"), never by an absolute path or with ..\n")
        continue()
      endif()
      # A header beside the file is named from the source root too.
      if(EXISTS ${SOURCE_ROOT}/${source_folder}/${included})
        set(path ${source_folder}/${included})
      else()
        set(path ${included})
      endif()
      kazootron_layer_of(${path} included_layer)
      kazootron_library_of(${included} library)
      if(included_layer)
        if(NOT included_layer IN_LIST sees)
          kazootron_broken_rule(${layer} ${included_layer} rule)
          string(APPEND faults "${source} includes ${written}: ${rule}\n")
        elseif(NOT included_layer STREQUAL layer)
          list(APPEND needed ${included_layer})
        endif()
      elseif(library)
        if(NOT library IN_LIST outside)
          kazootron_broken_rule(${layer} ${library} rule)
          string(APPEND faults "${source} includes ${written}: ${rule}\n")
        else()
          list(APPEND needed ${library})
        endif()
      elseif(EXISTS ${SOURCE_ROOT}/${path})
        string(APPEND faults "${source} includes ${written}: ${layer} may not include what "
               "is in no layer\n")
      elseif(quoted STREQUAL "\"")
        # Found through a folder the compile is given besides, it names no layer's header the
        # check can judge; nor can the compiler once the header was opened earlier in the
        # compile, by its own layer's file (the compiler lists a header once).
        string(APPEND faults "${source} includes ${written}: a quoted include names a header "
               "of the source tree, from its root (\"folder/header.h\") or beside the file\n")
      else()
        # <...> names a header of the system's, unless a folder of the layers holds it.
        foreach(folder ${layer_folders})
          if(EXISTS ${SOURCE_ROOT}/${folder}/${included})
            string(APPEND faults "${source} includes ${written}: that is ${folder}/${included}, "
                   "named from its folder; a layer's include names its header from the source "
                   "root (\"folder/header.h\")\n")
            break()
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
  # Every edge of the table is one an include needs.
  get_property(uses GLOBAL PROPERTY KAZOOTRON_LAYER_USES_${layer})
  foreach(used ${uses} ${outside})
    if(NOT used IN_LIST needed)
      string(APPEND faults "the table says ${layer} uses ${used}, but no include of ${layer} "
             "names a header of ${used}: an edge no include needs (take it out of the table, "
             "naming instead the layers ${layer} does include)\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR
          "An include goes against the table of layers (cmake/layers.cmake):\n${faults}")
endif()
