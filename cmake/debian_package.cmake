# The Debian package: scripts/package.sh configures a build laid out as Debian lays out games
# (-DCMAKE_INSTALL_BINDIR=games -DKAZOOTRON_DEBIAN_LAYOUT=ON) and runs cpack -G DEB in it, which
# gives kazootron_<version>_<arch>.deb. debian/ builds the same package with debhelper
# (dpkg-buildpackage), from the same install rules: the two hold the same files. The release's
# date, the Maintainer and the copyright file are debian/'s, read here, so that they are written
# once; the version is project()'s, and debian/changelog's newest entry must be that version.

option(KAZOOTRON_DEBIAN_LAYOUT
       "Install as a Debian package does: man page and changelog compressed, debian/copyright"
       OFF)
option(KAZOOTRON_INSTALL_DOCS
       "Install the licence and the changelog (debhelper installs debian/'s own instead)" ON)

file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog KAZOOTRON_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT KAZOOTRON_CHANGELOG_TOP MATCHES "^kazootron \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog's newest entry is \"${KAZOOTRON_CHANGELOG_TOP}\", but "
                      "project() says ${PROJECT_VERSION}: give the release an entry there")
endif()
# The newest entry's date, as its trailer line gives it ("Fri, 25 Dec 2026 00:00:00 +0000"),
# is the release's: the man page's date.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog KAZOOTRON_CHANGELOG_TRAILERS REGEX "^ -- ")
list(GET KAZOOTRON_CHANGELOG_TRAILERS 0 KAZOOTRON_CHANGELOG_TRAILER)
if(NOT KAZOOTRON_CHANGELOG_TRAILER MATCHES
   "^ -- (.*)  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's newest trailer line has no date: "
                      "\"${KAZOOTRON_CHANGELOG_TRAILER}\"")
endif()
set(KAZOOTRON_RELEASED_BY "${CMAKE_MATCH_1}")
set(KAZOOTRON_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND KAZOOTRON_MONTHS "${CMAKE_MATCH_3}" KAZOOTRON_MONTH)
math(EXPR KAZOOTRON_MONTH "${KAZOOTRON_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${KAZOOTRON_MONTH}" KAZOOTRON_MONTH_DIGITS)
if(KAZOOTRON_MONTH_DIGITS EQUAL 1)
  set(KAZOOTRON_MONTH "0${KAZOOTRON_MONTH}")
endif()
set(KAZOOTRON_RELEASE_DATE "${CMAKE_MATCH_4}-${KAZOOTRON_MONTH}-${CMAKE_MATCH_2}")

file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control KAZOOTRON_PACKAGE_MAINTAINER
     REGEX "^Maintainer: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Maintainer: " "" KAZOOTRON_PACKAGE_MAINTAINER
       "${KAZOOTRON_PACKAGE_MAINTAINER}")

# Where desktops and software centres look: the entry (in a terminal, under Games), its icon in
# the sizes a desktop shows, and the AppStream metainfo.
install(FILES ${PROJECT_SOURCE_DIR}/desktop/kazootron.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/org.example.kazootron.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48x48 64x64 128x128 256x256)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/${size}/kazootron.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/scalable/kazootron.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(KAZOOTRON_DEBIAN_LAYOUT)
  # Debian keeps a package's licence and history in /usr/share/doc/<package>, compressed
  # where they are more than a few lines, and its manual pages compressed too.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  configure_file(${PROJECT_SOURCE_DIR}/debian/changelog changelog COPYONLY)
  add_custom_command(OUTPUT kazootron.6.gz changelog.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c kazootron.6 > kazootron.6.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c changelog > changelog.gz
                     DEPENDS ${PROJECT_BINARY_DIR}/kazootron.6 ${PROJECT_BINARY_DIR}/changelog
                     WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  add_custom_target(kazootron_compressed_documents ALL
                    DEPENDS ${PROJECT_BINARY_DIR}/kazootron.6.gz ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/kazootron.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # As Debian's own packaging strips a game: the compiler's notes of its version (.comment,
  # .note) go too, which strip alone leaves.
  find_program(OBJCOPY_PROGRAM NAMES objcopy REQUIRED)
  install(CODE "
    set(game \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kazootron\")
    execute_process(COMMAND ${OBJCOPY_PROGRAM} --remove-section=.comment --remove-section=.note
                            \"\${game}\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"objcopy could not take the notes out of \${game}\")
    endif()")
else()
  install(FILES ${PROJECT_BINARY_DIR}/kazootron.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  if(KAZOOTRON_INSTALL_DOCS)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()

set(CPACK_PACKAGE_NAME kazootron)
set(CPACK_PACKAGE_VENDOR "the KAZOOTRON authors")
set(CPACK_PACKAGE_CONTACT "${KAZOOTRON_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped by hand: Debian shows the description as it stands, in lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Name and colour a bean: the game rolls its hit points and gives it one of ten\n"
    "superpowers, then it fights Harry the Mean Spleen turn by turn on an 80x25\n"
    "colour text screen of block pictures, with square-wave tones and short tunes.\n"
    "Every superpower is an animated scene of its own.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the shared libraries the game links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
