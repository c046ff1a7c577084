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

# ASYNCIFY instruments only the functions that can be on the stack while the game waits: the
# ones asyncify/functions_that_wait.mjs finds in a link of the same game without ASYNCIFY,
# following every call back from the waits, a call through a pointer to every function of its
# signature in the table. Whatever can wait is found so, however it is reached. The search
# stops at the functions listed below, which share a pointer's signature with one that waits
# but never are on the stack while the game waits: they parse, format, encode or synthesise and
# call nothing that waits, or the page calls them only while the game is waiting already. (A
# function listed here that did come to wait would stop the game at that wait: the browser
# tests play whole games, replays and the watching keys.)
set(WEB_NEVER_WAITS
  # Recordings and game codes: read, written and summarised at once.
  "platform::(anonymous namespace)::Reader::*" "platform::parseGameCode*" "platform::gameCodeOf*"
  "platform::gameCodeToShare*"
  "platform::parseRecording*" "platform::readRecording*" "platform::recordingText*"
  "platform::tooLongToShareLine*" "platform::recordingRefusalLine*"
  "platform::refuseAsTooLarge*" "platform::gameCodeIn*" "platform::gameLink*"
  "platform::readGameCode*"
  "platform::recordingTextOfCode*" "platform::(anonymous namespace)::refuse*"
  "platform::(anonymous namespace)::characterLength*" "platform::printable*"
  "platform::headerLine*" "platform::keyLine*" "platform::timeOfDayLine*" "platform::recordLine*"
  "platform::recordingFaultLine*" "platform::endOfRecordingSummary*" "platform::RangeEncoder::*" "platform::RangeDecoder::*"
  "platform::RecordedEvents::*" "platform::game_code_model::*"
  "session::watchCommandOf*" "session::recordingStoppedLine*" "session::faultEnding*"
  "session::RecordingKeeper::*"
  "platform::GameReplayer::endSummary*" "platform::numberInListForm*"
  # Keys decoded and kept until the game takes them.
  "platform::Typeahead::*" "platform::TypedText::*" "platform::web::PageKeyboard::*"
  # What the page is told: the watching line, a replay loaded, the sound handed over.
  "(anonymous namespace)::PageWatcher::showState*" "(anonymous namespace)::replayLoaded*"
  "platform::web::WebToneSink::play*"
  # A watched replay's bookkeeping: where its stops are, the game starts it keeps and takes up
  # again, and the battle's look at a screen for a turn's prompt.
  "session::ReplayStops::*" "session::KeptGameStarts::*"
  "session::(anonymous namespace)::WatchedReplay::keepGameStart*"
  "session::(anonymous namespace)::WatchedReplay::gameBegins*" "session::noteGameStart*"
  "session::ToldOfGameStarts::*" "session::(anonymous namespace)::WatchedReplay::showState*"
  "session::WatchingClock::*" "session::ReplaySeek::*" "session::ReplayStateLine::*"
  "session::ReplayTones::*" "session::ReplayedClock::now*" "session::ReplayedClock::hold*"
  "session::ReplayedClock::release*" "session::ReplayedClock::~ReplayedClock*"
  "session::(anonymous namespace)::WatchedReplay::seekForwardTo*"
  "platform::Console::snapshot*" "platform::Console::resume*"
  "battle::waitsWhereATurnBegins*" "battle::(anonymous namespace)::messageRowFrom*"
  # The lines the game says, named, and the notices they are kept in.
  "platform::programLine*" "session::Notices::*"
  # Tunes parsed into notes, and the notes made into samples.
  "platform::(anonymous namespace)::MusicParser::*" "platform::(anonymous namespace)::kernel*"
  "platform::Synthesizer::*" "platform::web::WebToneSink::renderUpTo*"
  # The figures' lines and the game's text in code page 437, text only. (Not the screen's
  # memory: it calls back whoever is told of its scrolling, and the console may wait there.)
  "platform::literals::operator*" "game::spleenFigureLines*" "game::beanFigureLines*"
  # The library's containers, strings, allocation, formatting and exception matching, which
  # call back only constructors and destructors.
  "std::__2::basic_string*" "std::__2::vector*" "std::__2::__vector_base*"
  "std::__2::__split_buffer*" "std::__2::allocator_traits*" "std::__2::optional*"
  "std::__2::unique_ptr*" "std::__2::__unique_if*" "__dynamic_cast"
  "__cxxabiv1::*" "__cxa_can_catch" "std::__2::__throw_*"
  # A recording's events assigned, a callable moved or copied into place, an empty screen made:
  # values only, nothing called.
  "std::__2::variant<*" "std::__2::__variant_detail*" "void std::__2::__variant_detail*"
  "decltype(auto) std::__2::__variant_detail*" "byn$mgfn-shared$std::__2::variant<*"
  "std::__2::function<void ()>::function(*" "std::__2::function<void ()>::operator=*"
  "std::__2::__function::__value_func<void ()>::operator=*" "platform::ScreenModel::ScreenModel()"
  # Destructors free and forget, and none waits; the statics are made before the game starts
  # and undone after it ends.
  "*::~*" "__wasm_call_ctors" "__cxx_global_array_dtor*"
  # What the page calls while the game waits for it: keys, tables, recordings, sound, codes.
  "kazootronPressNamedKey" "kazootronTypeText" "kazootronTypeCharacter" "kazootronLinksAGame"
  "kazootronLoadGameLink" "kazootronLoadRecording" "kazootronGameLink" "kazootronGameCodeProblem"
  "kazootronRenderTonesOffline" "kazootronRenderToneOffline" "kazootronRecordingText" "kazootronSendTables"
  "kazootronReplayedBeanName" "kazootronFlushSound" "kazootronWatchGoToKey")
list(JOIN WEB_NEVER_WAITS "\n" WEB_NEVER_WAITS_LINES)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/asyncify-never-waits.txt CONTENT "${WEB_NEVER_WAITS_LINES}\n")
# The game's waits are blocking calls; ASYNCIFY unwinds them back to the browser and winds
# them up again when the key, the deadline or the page's turn comes: the page calls declared
# with EM_ASYNC_JS, read here from the sources.
file(GLOB_RECURSE WEB_WAITING_SOURCES ${PROJECT_SOURCE_DIR}/editions/web/*.cpp
     ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
set(WEB_WAITING_IMPORTS)
foreach(source ${WEB_WAITING_SOURCES})
  file(STRINGS ${source} declarations REGEX "^EM_ASYNC_JS\\([^,]+, *[a-z_]+,")
  foreach(declaration ${declarations})
    string(REGEX REPLACE "^EM_ASYNC_JS\\([^,]+, *([a-z_]+),.*" "\\1" name "${declaration}")
    list(APPEND WEB_WAITING_IMPORTS ${name})
  endforeach()
endforeach()
list(SORT WEB_WAITING_IMPORTS)
# What both links share: the game's runtime, its exports and the page's calls.
set(WEB_LINK_OPTIONS
  # The smaller of emscripten's allocators: the game allocates little and seldom.
  -sMALLOC=emmalloc
  # A recording to replay is read whole, as in the terminal, up to the reader's 64 MiB: memory
  # grows for a large one, and a failed allocation is refused with a message, not an abort.
  -sALLOW_MEMORY_GROWTH=1
  -sINVOKE_RUN=0
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  # Only what the page sets on Module is read from it, and every browser the page plays in
  # decodes UTF-8 itself: the runtime carries nothing for the rest.
  "-sINCOMING_MODULE_JS_API=[\"noInitialRun\",\"onAbort\",\"onRuntimeInitialized\",\"wasmBinary\",\"locateFile\"]"
  -sTEXTDECODER=2
  # No setjmp in the game, and 64-bit numbers passed as the BigInts every such browser has: no
  # glue for either.
  -sSUPPORT_LONGJMP=0
  -sWASM_BIGINT
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\",\"_kazootronSendTables\",\"_kazootronPressNamedKey\",\"_kazootronTypeCharacter\",\"_kazootronTypeText\",\"_kazootronFlushSound\",\"_kazootronRenderToneOffline\",\"_kazootronRenderTonesOffline\",\"_kazootronLoadRecording\",\"_kazootronRecordingText\",\"_kazootronLinksAGame\",\"_kazootronLoadGameLink\",\"_kazootronGameLink\",\"_kazootronGameCodeProblem\",\"_kazootronReplayedBeanName\",\"_kazootronWatchGoToKey\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"callMain\",\"lengthBytesUTF8\",\"stringToUTF8\",\"UTF8ToString\",\"HEAPU8\"]")
# The game linked once without ASYNCIFY, its functions named, for the search; the same
# objects, and the same optimisation up to where ASYNCIFY comes in, so the same functions.
add_executable(kazootron_call_graph ${PROJECT_SOURCE_DIR}/editions/web/main.cpp)
target_include_directories(kazootron_call_graph PRIVATE $<TARGET_PROPERTY:kazootron,INCLUDE_DIRECTORIES>)
target_compile_definitions(kazootron_call_graph PRIVATE $<TARGET_PROPERTY:kazootron,COMPILE_DEFINITIONS>)
target_compile_options(kazootron_call_graph PRIVATE $<TARGET_PROPERTY:kazootron,COMPILE_OPTIONS>)
target_link_libraries(kazootron_call_graph PRIVATE $<TARGET_PROPERTY:kazootron,LINK_LIBRARIES>)
target_link_options(kazootron_call_graph PRIVATE ${WEB_LINK_OPTIONS} --profiling-funcs)
set_target_properties(kazootron_call_graph PROPERTIES SUFFIX ".js")
find_program(KAZOOTRON_WASM_DIS wasm-dis REQUIRED)
set(WEB_WAITING_FUNCTIONS ${CMAKE_BINARY_DIR}/asyncify-waits.txt)
add_custom_command(OUTPUT ${WEB_WAITING_FUNCTIONS}
                   COMMAND ${KAZOOTRON_WASM_DIS} $<TARGET_FILE_DIR:kazootron_call_graph>/kazootron_call_graph.wasm
                           -o ${CMAKE_BINARY_DIR}/kazootron_call_graph.wat
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/editions/web/asyncify/functions_that_wait.mjs
                           ${CMAKE_BINARY_DIR}/kazootron_call_graph.wat ${CMAKE_BINARY_DIR}/asyncify-never-waits.txt
                           ${WEB_WAITING_FUNCTIONS} ${WEB_WAITING_IMPORTS}
                   DEPENDS kazootron_call_graph ${PROJECT_SOURCE_DIR}/editions/web/asyncify/functions_that_wait.mjs
                           ${CMAKE_BINARY_DIR}/asyncify-never-waits.txt)
add_custom_target(kazootron_waiting_functions DEPENDS ${WEB_WAITING_FUNCTIONS})
# Every call of a listed function that can wait is instrumented, those through an exception's
# invoke_ wrapper too; nothing else is.
target_link_options(kazootron PRIVATE ${WEB_LINK_OPTIONS}
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[\"invoke_*\"]"
  "-sASYNCIFY_ONLY=@${WEB_WAITING_FUNCTIONS}"
  -sASYNCIFY_STACK_SIZE=65536)
add_dependencies(kazootron kazootron_waiting_functions)
set_target_properties(kazootron PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_WAITING_FUNCTIONS})
# For a fault's stack in a browser: the functions keep their names (a build to look into, never
# the one to ship, which is half as large again with them). WebKit's stacks give a function's
# index alone, which wasm-dis of the file turns into its name.
option(KAZOOTRON_WEB_FUNCTION_NAMES "Keep the web edition's function names in its WebAssembly" OFF)
set(WEB_NAMES --strip-debug)
if(KAZOOTRON_WEB_FUNCTION_NAMES)
  target_link_options(kazootron PRIVATE --profiling-funcs)
  set(WEB_NAMES -g)
endif()

# The built files under their plain names, in a folder of their own; the release is laid out
# from them and the page's sources, each file named by its contents (lay_out_release.mjs).
set(WEB_BUILT "${CMAKE_BINARY_DIR}/web-built")
find_program(KAZOOTRON_WASM_OPT wasm-opt REQUIRED)
file(GLOB WEB_PAGE_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/editions/web/page/*.html ${PROJECT_SOURCE_DIR}/editions/web/page/*.js
     ${PROJECT_SOURCE_DIR}/editions/web/page/*.css ${PROJECT_SOURCE_DIR}/editions/web/page/*.webmanifest)
add_custom_command(OUTPUT ${WEB_BUILT}/cp437-8x16.font
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_BUILT}
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/editions/web/font/pcf_to_glyphs.mjs
                           ${KAZOOTRON_FONT} ${WEB_BUILT}/cp437-8x16.font
                   DEPENDS ${PROJECT_SOURCE_DIR}/editions/web/font/pcf_to_glyphs.mjs ${KAZOOTRON_FONT})
add_custom_command(OUTPUT ${WEB_BUILT}/FONT-LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_BUILT}
                   COMMAND ${CMAKE_COMMAND} -E copy ${KAZOOTRON_FONT_LICENSE} ${WEB_BUILT}/FONT-LICENSE.txt
                   DEPENDS ${KAZOOTRON_FONT_LICENSE})
# The WebAssembly as emscripten leaves it, shrunk once more for size by binaryen's optimiser.
add_custom_command(OUTPUT ${WEB_BUILT}/kazootron.js ${WEB_BUILT}/kazootron.wasm
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_BUILT}
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kazootron> ${WEB_BUILT}
                   # Emscripten's memory starts zeroed and leaves its first kilobyte unused.
                   COMMAND ${KAZOOTRON_WASM_OPT} -Oz --low-memory-unused --zero-filled-memory -Oz --converge
                           --enable-bulk-memory --enable-sign-ext
                           --enable-mutable-globals --enable-nontrapping-float-to-int ${WEB_NAMES}
                           --strip-producers $<TARGET_FILE_DIR:kazootron>/kazootron.wasm
                           -o ${WEB_BUILT}/kazootron.wasm
                   DEPENDS kazootron)
# The favicon and the installed page's icons, drawn from the font's ☻.
set(WEB_ICONS ${WEB_BUILT}/favicon.svg ${WEB_BUILT}/icon-192.png ${WEB_BUILT}/icon-512.png)
add_custom_command(OUTPUT ${WEB_ICONS}
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/editions/web/font/glyph_icons.mjs
                           ${WEB_BUILT}/cp437-8x16.font ${WEB_BUILT}
                   DEPENDS ${PROJECT_SOURCE_DIR}/editions/web/font/glyph_icons.mjs
                           ${WEB_BUILT}/cp437-8x16.font)
set(WEB_BUILT_FILES ${WEB_BUILT}/cp437-8x16.font ${WEB_BUILT}/FONT-LICENSE.txt ${WEB_BUILT}/kazootron.js
    ${WEB_BUILT}/kazootron.wasm ${WEB_ICONS})
# The release, laid out in one step (its names are known only once it is made): a stamp file
# stands for it. The minifier, esbuild, is the node package the lock file names.
set(WEB_RELEASE_STAMP "${CMAKE_BINARY_DIR}/web-release.stamp")
add_custom_command(OUTPUT ${WEB_RELEASE_STAMP}
                   COMMAND ${KAZOOTRON_NODE} ${PROJECT_SOURCE_DIR}/editions/web/offline/lay_out_release.mjs
                           ${PROJECT_SOURCE_DIR}/editions/web/page ${WEB_BUILT} ${KAZOOTRON_WEB_DIST}
                           ${PROJECT_VERSION}
                   COMMAND ${CMAKE_COMMAND} -E touch ${WEB_RELEASE_STAMP}
                   DEPENDS ${PROJECT_SOURCE_DIR}/editions/web/offline/lay_out_release.mjs
                           ${PROJECT_SOURCE_DIR}/editions/web/offline/seal_release.mjs
                           ${PROJECT_SOURCE_DIR}/editions/web/offline/precompress.mjs
                           ${PROJECT_SOURCE_DIR}/editions/web/offline/bundle_page.mjs
                           ${PROJECT_SOURCE_DIR}/editions/web/offline/service-worker.js.in
                           ${WEB_PAGE_SOURCES} ${WEB_BUILT_FILES})
add_custom_target(web_dist ALL DEPENDS ${WEB_RELEASE_STAMP})
