# Run by cpack once the package's files are staged, before the .deb is made: the executable
# goes from usr/bin to usr/games, where Debian keeps the programs of its games section.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${usr}/bin/waveshooter")
  message(FATAL_ERROR "the staged package has no executable at ${usr}/bin/waveshooter")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/waveshooter" "${usr}/games/waveshooter")
file(REMOVE_RECURSE "${usr}/bin")  # empty now
