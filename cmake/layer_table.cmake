# Reading the table of layers (cmake/layers.cmake), as the build does and as the layer check, the
# judge of each compile's headers and the README's picture do: for each line
# kazootron_read_layer(<folder> [USES <layer>...] [OUTSIDE <library>...]
# [FOR terminal|web|tests] [PROGRAM <source>]) keeps, in global
# properties, the layers in the table's order (KAZOOTRON_LAYERS) and for each what it uses, what
# it sees (itself and everything below it), the outside libraries it may include, and FOR and
# PROGRAM. Usable in a build and in a script alike.

# The outside libraries: what each is linked as, and its headers as the layers would name them.
# A header in a folder of a library's own (SDL2/, ncursesw/, emscripten/) is the library's
# whatever its name; ncurses puts the rest of its headers straight in the include folder, so each
# is named, lest a layer reach the library through one not listed (<unctrl.h>, <term_entry.h>).
set(KAZOOTRON_OUTSIDE_ncursesw_LINK PkgConfig::NCURSESW)
set(KAZOOTRON_OUTSIDE_ncursesw_HEADERS curses.h ncurses.h term.h termcap.h unctrl.h term_entry.h
    tic.h nc_tparm.h ncurses_dll.h panel.h menu.h form.h eti.h etip.h cursesapp.h cursesf.h
    cursesm.h cursesp.h cursesw.h cursslk.h ncursesw/curses.h ncursesw/ncurses.h ncursesw/term.h)
set(KAZOOTRON_OUTSIDE_sdl2_LINK PkgConfig::SDL2)
set(KAZOOTRON_OUTSIDE_sdl2_HEADERS SDL.h SDL_audio.h SDL2/SDL.h SDL2/SDL_audio.h)
set(KAZOOTRON_OUTSIDE_emscripten_LINK "")
set(KAZOOTRON_OUTSIDE_emscripten_HEADERS emscripten.h emscripten/emscripten.h
    emscripten/html5.h)
set(KAZOOTRON_OUTSIDE_LIBRARIES ncursesw sdl2 emscripten)

# The target a layer is built as: its whole folder, so that platform/web and editions/web are two.
function(kazootron_layer_target folder result)
  string(REPLACE "/" "_" name ${folder})
  set(${result} kazootron_${name} PARENT_SCOPE)
endfunction()

function(kazootron_read_layer folder)
  cmake_parse_arguments(ARG "" "FOR;PROGRAM" "USES;OUTSIDE" ${ARGN})
  # What the layer sees: itself and, through each layer it uses, everything below.
  set(sees ${folder})
  foreach(used ${ARG_USES})
    get_property(below GLOBAL PROPERTY KAZOOTRON_LAYER_SEES_${used})
    if(NOT below)
      message(FATAL_ERROR "the table of layers: ${folder} uses ${used}, which is not a layer below it")
    endif()
    list(APPEND sees ${below})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL APPEND PROPERTY KAZOOTRON_LAYERS ${folder})
  set_property(GLOBAL PROPERTY KAZOOTRON_LAYER_SEES_${folder} ${sees})
  set_property(GLOBAL PROPERTY KAZOOTRON_LAYER_USES_${folder} ${ARG_USES})
  set_property(GLOBAL PROPERTY KAZOOTRON_LAYER_OUTSIDE_${folder} ${ARG_OUTSIDE})
  set_property(GLOBAL PROPERTY KAZOOTRON_LAYER_FOR_${folder} ${ARG_FOR})
  set_property(GLOBAL PROPERTY KAZOOTRON_LAYER_PROGRAM_${folder} ${ARG_PROGRAM})
endfunction()
