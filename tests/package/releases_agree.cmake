# The releases are told in three places, each for its own readers: CHANGELOG.md for players,
# debian/changelog for the package, and the AppStream metainfo for software centres. They list
# the same versions, newest first, the newest being project()'s, and the package and the
# metainfo give each the same date.
# Usage: cmake -DSOURCE_ROOT=DIR -DVERSION=X.Y.Z -P releases_agree.cmake

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS ${SOURCE_ROOT}/debian/changelog lines REGEX "^kazootron \\(|^ -- ")
set(debian_releases "")
foreach(line IN LISTS lines)
  if(line MATCHES "^kazootron \\(([^)]+)\\)")
    set(version "${CMAKE_MATCH_1}")
  elseif(line MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    list(FIND months "${CMAKE_MATCH_2}" month)
    math(EXPR month "${month} + 101")
    string(SUBSTRING "${month}" 1 2 month)
    list(APPEND debian_releases "${version} ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1}")
  endif()
endforeach()

file(GLOB metainfo ${SOURCE_ROOT}/desktop/*.metainfo.xml)
file(STRINGS ${metainfo} lines REGEX "<release ")
set(metainfo_releases "")
foreach(line IN LISTS lines)
  if(line MATCHES "version=\"([^\"]+)\" date=\"([^\"]+)\"")
    list(APPEND metainfo_releases "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  else()
    message(SEND_ERROR "a release in ${metainfo} without version and date: ${line}")
  endif()
endforeach()

file(STRINGS ${SOURCE_ROOT}/CHANGELOG.md lines REGEX "^## [0-9]")
set(player_versions "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^## ([^ ]+).*" "\\1" version "${line}")
  list(APPEND player_versions "${version}")
endforeach()

if(NOT debian_releases STREQUAL metainfo_releases)
  message(SEND_ERROR "debian/changelog's releases (${debian_releases}) are not the metainfo's "
                     "(${metainfo_releases})")
endif()
string(REGEX REPLACE " [0-9-]+" "" debian_versions "${debian_releases}")
if(NOT debian_versions STREQUAL player_versions)
  message(SEND_ERROR "debian/changelog's versions (${debian_versions}) are not CHANGELOG.md's "
                     "(${player_versions})")
endif()
list(GET debian_versions 0 newest)
if(NOT newest STREQUAL VERSION)
  message(SEND_ERROR "the newest release is ${newest}, but project() says ${VERSION}")
endif()
