# Run by CPack on the staged tree of the Debian package before the .deb is made
# (CPACK_PRE_BUILD_SCRIPTS): Debian installs games into /usr/games, and strips
# binaries as dh_strip does (the .comment and .note sections only name the compiler).
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/kesselzorn")
  message(FATAL_ERROR "The staged package holds no ${usr}/bin/kesselzorn")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/kesselzorn" "${usr}/games/kesselzorn")
file(GLOB left_in_bin "${usr}/bin/*")
if(NOT left_in_bin)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded
                        "${usr}/games/kesselzorn" COMMAND_ERROR_IS_FATAL ANY)
