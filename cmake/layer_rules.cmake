# The rules of the table of layers (cmake/layers.cmake), as the layer check reads the includes
# written (cmake/check_layers.cmake) and as the compile of each layer's file judges the headers
# the compiler opened (cmake/judge_opened_headers.cmake): which layer a file is in, which outside
# library a header is of, and the words that name a broken rule, the same from both.
# Included in a script, after the table is read (cmake/layer_table.cmake).

get_property(KAZOOTRON_TABLE_LAYERS GLOBAL PROPERTY KAZOOTRON_LAYERS)

# The layer a path from the source root belongs to, or "" for one outside the layers.
function(kazootron_layer_of path result)
  set(found "")
  foreach(layer ${KAZOOTRON_TABLE_LAYERS})
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL "${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The outside library whose header `header` is, named as an include names it ("curses.h",
# "SDL2/SDL.h"), or "".
function(kazootron_library_of header result)
  set(found "")
  foreach(library ${KAZOOTRON_OUTSIDE_LIBRARIES})
    foreach(known ${KAZOOTRON_OUTSIDE_${library}_HEADERS})
      get_filename_component(known_folder ${known} DIRECTORY)
      if(header STREQUAL known OR (known_folder AND header MATCHES "^${known_folder}/"))
        set(found ${library})
      endif()
    endforeach()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The outside library whose header a path the compiler opened is ("/usr/include/curses.h"), by
# the end of the path as an include of the library names it, or by the library's own folder the
# path ends in ("/usr/include/SDL2/SDL_timer.h"), or "".
function(kazootron_library_opened path result)
  set(found "")
  get_filename_component(opened_folder "${path}" DIRECTORY)
  get_filename_component(opened_folder "${opened_folder}" NAME)
  foreach(library ${KAZOOTRON_OUTSIDE_LIBRARIES})
    foreach(known ${KAZOOTRON_OUTSIDE_${library}_HEADERS})
      get_filename_component(known_folder ${known} DIRECTORY)
      if(known_folder AND opened_folder STREQUAL known_folder)
        set(found ${library})
      endif()
      string(LENGTH "/${known}" length)
      string(LENGTH "${path}" path_length)
      if(path_length GREATER_EQUAL length)
        math(EXPR from "${path_length} - ${length}")
        string(SUBSTRING "${path}" ${from} -1 end)
        if(end STREQUAL "/${known}")
          set(found ${library})
        endif()
      endif()
    endforeach()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The rule `layer` breaks by including `what` (a layer or an outside library), in words.
function(kazootron_broken_rule layer what result)
  if(what IN_LIST KAZOOTRON_OUTSIDE_LIBRARIES)
    string(CONCAT text "${layer} may not include ${what} (in the table of layers ${layer} "
           "does not use ${what})")
    set(${result} "${text}" PARENT_SCOPE)
    return()
  endif()
  get_property(uses GLOBAL PROPERTY KAZOOTRON_LAYER_USES_${layer})
  string(JOIN ", " uses_text ${uses})
  if(NOT uses_text)
    set(uses_text "no other layer")
  endif()
  string(CONCAT text "${layer} may not include ${what} (in the table of layers ${layer} uses "
         "${uses_text})")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()
