# The duel core stays apart from the desktop: no file under src/sim includes,
# directly or through other headers, anything from src/platform, src/input,
# src/audio, src/render or src/app, nor an SDL, Cairo or FreeType header.
#
# Each file is preprocessed for its dependencies with the whole source tree and
# the desktop libraries' include folders on the path (so a wrong include is
# found and named rather than merely missing), and every dependency is checked.
#
#   cmake -DCXX=... -DSOURCE_DIR=... -DEXTRA_INCLUDES="a;b" -P check_includes.cmake
file(GLOB sim_files ${SOURCE_DIR}/src/sim/*.cpp ${SOURCE_DIR}/src/sim/*.h)
if(NOT sim_files)
  message(FATAL_ERROR "no files under ${SOURCE_DIR}/src/sim")
endif()
set(include_flags -I${SOURCE_DIR}/src)
foreach(dir ${EXTRA_INCLUDES})
  list(APPEND include_flags -I${dir})
endforeach()
set(forbidden "/src/(platform|input|audio|render|app)/|SDL|cairo|freetype|ft2build|X11/")
set(failures 0)
foreach(file ${sim_files})
  execute_process(COMMAND ${CXX} -std=c++17 -x c++ -M ${include_flags} ${file}
                  OUTPUT_VARIABLE deps ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${file}: the dependency scan failed:\n${errors}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(REPLACE "\\\n" " " deps "${deps}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
  separate_arguments(deps UNIX_COMMAND "${deps}")
  foreach(dep ${deps})
    if(dep MATCHES "${forbidden}")
      message(SEND_ERROR "${file} includes ${dep}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  list(LENGTH deps count)
  message(STATUS "${file}: ${count} dependencies, none outside the core")
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} forbidden dependencies of the duel core")
endif()
