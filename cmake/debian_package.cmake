# The Debian package: scripts/package.sh configures a build laid out as Debian lays out games
# (-DCMAKE_INSTALL_BINDIR=games -DKAZOOTRON_DEBIAN_LAYOUT=ON) and runs cpack -G DEB in it, which
# gives kazootron_<version>_<arch>.deb.

option(KAZOOTRON_DEBIAN_LAYOUT
       "Install as a Debian package does: man page and changelog compressed, licence as copyright"
       OFF)
set(KAZOOTRON_PACKAGE_MAINTAINER "the KAZOOTRON authors <kazootron@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

if(KAZOOTRON_DEBIAN_LAYOUT)
  # Debian keeps a package's licence and history in /usr/share/doc/<package>, compressed
  # where they are more than a few lines, and its manual pages compressed too.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian.in changelog @ONLY)
  add_custom_command(OUTPUT kazootron.6.gz changelog.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c kazootron.6 > kazootron.6.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c changelog > changelog.gz
                     DEPENDS ${PROJECT_BINARY_DIR}/kazootron.6 ${PROJECT_BINARY_DIR}/changelog
                     WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  add_custom_target(kazootron_compressed_documents ALL
                    DEPENDS ${PROJECT_BINARY_DIR}/kazootron.6.gz ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/kazootron.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright)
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
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
