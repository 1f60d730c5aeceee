# What the program knows of how it is installed and shown: its application id (the menu entry's
# name and the window's class), where its assets are installed, its home page, and the window's
# icon built in. Shared by the desktop and the browser builds.
include(GNUInstallDirs)

set(KESTRAND_APP_ID "com.fernwick.games.kestrand")
set(KESTRAND_HOMEPAGE_URL "https://games.fernwick.com/kestrand" CACHE STRING
    "The game's home page (https); its screenshots are published under <url>/screenshots/")
if(NOT KESTRAND_HOMEPAGE_URL MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
  message(FATAL_ERROR "KESTRAND_HOMEPAGE_URL must be an https URL without query or fragment")
endif()
string(REGEX REPLACE "/+$" "" KESTRAND_HOMEPAGE_URL "${KESTRAND_HOMEPAGE_URL}")
# Where players report a fault and where the source is, for the metainfo.
set(KESTRAND_BUGTRACKER_URL "${KESTRAND_HOMEPAGE_URL}/issues" CACHE STRING
    "Where players report faults (https)")
set(KESTRAND_SOURCE_URL "${KESTRAND_HOMEPAGE_URL}/source" CACHE STRING
    "Where the game's source can be browsed (https)")
foreach(_url KESTRAND_BUGTRACKER_URL KESTRAND_SOURCE_URL)
  if(NOT ${_url} MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
    message(FATAL_ERROR "${_url} must be an https URL without query or fragment")
  endif()
endforeach()

set(KESTRAND_ASSETS_DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrand/assets)
set(KESTRAND_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrand)
# The program finds its assets from its own folder first, so an installed tree can be moved
# (and the .deb, which installs under another prefix than the build's, finds them too).
file(RELATIVE_PATH _kestrand_assets_from_bin "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${KESTRAND_ASSETS_DESTINATION}")
target_compile_definitions(
  kestrand PRIVATE KESTRAND_APP_ID="${KESTRAND_APP_ID}"
                   KESTRAND_ASSETS_FROM_BINARY="${_kestrand_assets_from_bin}"
                   KESTRAND_INSTALL_ASSETS="${CMAKE_INSTALL_PREFIX}/${KESTRAND_ASSETS_DESTINATION}")

# The window shows the menu's icon, built into the program.
set(_kestrand_icon_png ${CMAKE_SOURCE_DIR}/packaging/icons/icon-128.png)
set(_kestrand_icon_cpp ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${_kestrand_icon_cpp}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${_kestrand_icon_png} -DOUTPUT=${_kestrand_icon_cpp} -P
          ${CMAKE_CURRENT_LIST_DIR}/EmbedIcon.cmake
  DEPENDS ${_kestrand_icon_png} ${CMAKE_CURRENT_LIST_DIR}/EmbedIcon.cmake
  COMMENT "Embedding the window icon")
target_sources(kestrand PRIVATE ${_kestrand_icon_cpp})
