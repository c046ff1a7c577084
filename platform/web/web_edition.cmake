# The web edition, built with emscripten (emcmake cmake): the platform core and the game, as
# every edition builds them, and the browser back end, linked into kazootron.js and
# kazootron.wasm and laid out with the page and the font in KAZOOTRON_WEB_DIST. No terminal, no
# SDL, no tests here: the browser tests run from the native build against the folder made here.

set(KAZOOTRON_WEB_DIST "${CMAKE_BINARY_DIR}/web-dist" CACHE PATH "Where the web edition's page is laid out")
set(KAZOOTRON_FONT "/usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz" CACHE FILEPATH
    "The code page 437 bitmap font the page draws with (Terminus Font, SIL Open Font License)")
# The licence asks for its text and the font's copyright notice beside every copy of the font.
set(KAZOOTRON_FONT_LICENSE "/usr/share/doc/xfonts-terminus-dos/copyright" CACHE FILEPATH
    "The font's copyright notice and licence")
find_program(KAZOOTRON_NODE node REQUIRED)

# The game's waits are blocking calls; ASYNCIFY unwinds them back to the browser and winds
# them up again when the key or the deadline comes. The only page calls that wait are the two
# declared with EM_ASYNC_JS (a key, a deadline), which emscripten knows to instrument for.
target_link_options(kazootron PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  # A recording to replay is read whole, as in the terminal, up to the reader's 64 MiB: memory
  # grows for a large one, and a failed allocation is refused with a message, not an abort.
  -sALLOW_MEMORY_GROWTH=1
  -sINVOKE_RUN=0
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\",\"_kazootronSendTables\",\"_kazootronPressNamedKey\",\"_kazootronTypeCharacter\",\"_kazootronTypeText\",\"_kazootronFlushSound\",\"_kazootronRenderToneOffline\",\"_kazootronRenderTonesOffline\",\"_kazootronLoadRecording\",\"_kazootronRecordingText\",\"_kazootronLoadGameCode\",\"_kazootronGameCode\",\"_kazootronReplayedBeanName\",\"_kazootronWatchGoToKey\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"callMain\",\"lengthBytesUTF8\",\"stringToUTF8\",\"UTF8ToString\",\"HEAPU8\"]")
set_target_properties(kazootron PROPERTIES SUFFIX ".js")

file(GLOB WEB_PAGE_SOURCES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     platform/web/page/*.html platform/web/page/*.js platform/web/page/*.css
     platform/web/page/*.webmanifest)
set(WEB_DIST_FILES)
foreach(source ${WEB_PAGE_SOURCES})
  get_filename_component(name ${source} NAME)
  if(name MATCHES "\\.html$")
    # The page names the game's version, written once in project().
    configure_file(${PROJECT_SOURCE_DIR}/${source} ${KAZOOTRON_WEB_DIST}/${name} @ONLY)
    list(APPEND WEB_DIST_FILES ${KAZOOTRON_WEB_DIST}/${name})
    continue()
  endif()
  add_custom_command(OUTPUT ${KAZOOTRON_WEB_DIST}/${name}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${KAZOOTRON_WEB_DIST}
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${KAZOOTRON_WEB_DIST}/${name}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  list(APPEND WEB_DIST_FILES ${KAZOOTRON_WEB_DIST}/${name})
endforeach()
add_custom_command(OUTPUT ${KAZOOTRON_WEB_DIST}/cp437-8x16.font
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${KAZOOTRON_WEB_DIST}
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/platform/web/font/pcf_to_glyphs.mjs
                           ${KAZOOTRON_FONT} ${KAZOOTRON_WEB_DIST}/cp437-8x16.font
                   DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/font/pcf_to_glyphs.mjs ${KAZOOTRON_FONT})
list(APPEND WEB_DIST_FILES ${KAZOOTRON_WEB_DIST}/cp437-8x16.font)
add_custom_command(OUTPUT ${KAZOOTRON_WEB_DIST}/FONT-LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${KAZOOTRON_WEB_DIST}
                   COMMAND ${CMAKE_COMMAND} -E copy ${KAZOOTRON_FONT_LICENSE} ${KAZOOTRON_WEB_DIST}/FONT-LICENSE.txt
                   DEPENDS ${KAZOOTRON_FONT_LICENSE})
list(APPEND WEB_DIST_FILES ${KAZOOTRON_WEB_DIST}/FONT-LICENSE.txt)
add_custom_command(OUTPUT ${KAZOOTRON_WEB_DIST}/kazootron.js ${KAZOOTRON_WEB_DIST}/kazootron.wasm
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${KAZOOTRON_WEB_DIST}
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kazootron>
                           $<TARGET_FILE_DIR:kazootron>/kazootron.wasm ${KAZOOTRON_WEB_DIST}
                   DEPENDS kazootron)
# The favicon and the installed page's icons, drawn from the font's ☻.
set(WEB_ICONS ${KAZOOTRON_WEB_DIST}/favicon.svg ${KAZOOTRON_WEB_DIST}/icon-192.png
    ${KAZOOTRON_WEB_DIST}/icon-512.png)
add_custom_command(OUTPUT ${WEB_ICONS}
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/platform/web/font/glyph_icons.mjs
                           ${KAZOOTRON_WEB_DIST}/cp437-8x16.font ${KAZOOTRON_WEB_DIST}
                   DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/font/glyph_icons.mjs
                           ${KAZOOTRON_WEB_DIST}/cp437-8x16.font)
list(APPEND WEB_DIST_FILES ${WEB_ICONS} ${KAZOOTRON_WEB_DIST}/kazootron.js ${KAZOOTRON_WEB_DIST}/kazootron.wasm)
# The service worker keeps every file above for play offline, under a name made from their
# contents: a release is sealed once all of them are laid out.
add_custom_command(OUTPUT ${KAZOOTRON_WEB_DIST}/service-worker.js
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/platform/web/offline/seal_release.mjs
                           ${PROJECT_SOURCE_DIR}/platform/web/offline/service-worker.js.in
                           ${KAZOOTRON_WEB_DIST} ${WEB_DIST_FILES}
                   DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/offline/seal_release.mjs
                           ${PROJECT_SOURCE_DIR}/platform/web/offline/service-worker.js.in
                           ${WEB_DIST_FILES})
add_custom_target(web_dist ALL DEPENDS ${WEB_DIST_FILES} ${KAZOOTRON_WEB_DIST}/service-worker.js)
