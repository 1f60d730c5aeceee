# `cpack -G DEB` in the build folder makes kestrand_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrand)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Fernwick Games")
set(CPACK_PACKAGE_CONTACT "Fernwick Games <games@fernwick.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trivia game about the artist Kestrand")
# Debian wraps the long description at 80 columns: one line per row here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Fifty multiple-choice questions about the artist Kestrand, one screen each,"
       "with three lifelines (skip, remove a wrong answer, hint), a cheering crowd"
       "after every question answered without a slip and a graded final score."
       "Played with the mouse, a touch screen or the keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps games' binaries in /usr/games (configure with -DCMAKE_INSTALL_BINDIR=games);
# only a package laid out that way may call itself one.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
else()
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KESTRAND_HOMEPAGE_URL})
# The libraries come from dpkg-shlibdeps; named here are SDL_mixer, which the game loads when it
# first opens the sound, and the faces it asks fontconfig for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0, fonts-comic-neue, fonts-humor-sans, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
