# The .deb: `cpack -G DEB` in the build folder. The libraries the executable links come from
# dpkg-shlibdeps; what it opens at run time is named here: the font, and the Mesa GL/EGL
# drivers that SDL and libepoxy load (also for the offscreen screenshots).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME waveshooter)
set(CPACK_PACKAGE_VENDOR "The waveshooter developers")
set(CPACK_PACKAGE_CONTACT "${WAVESHOOTER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person wave shooter")
# Lines of at most 80 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION "A single-player first-person shooter: creatures come in waves,
wander over a small map, chase the player and strike. Clear a level's kill
target to earn coins for new weapons and unlock the next of eight maps.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps its games' programs in /usr/games: the package moves the executable there
# (`cmake --install` keeps it in bin/, which a prefix such as ~/.local has on the PATH).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_games_dir.cmake)
include(CPack)
