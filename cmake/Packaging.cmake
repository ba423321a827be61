# The Debian package (`make package`, or `cpack -G DEB` in a build folder): CPack's DEB
# generator over the install rules, plus the files a Debian package carries besides
# the game: the manual page, the copyright file and the changelog. Name, summary,
# description and release notes are read from the AppStream metainfo, so that they
# are written in one place.
set(KZ_METAINFO ${CMAKE_SOURCE_DIR}/res/install/org.kesselzorn.Kesselzorn.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KZ_METAINFO})
file(READ ${KZ_METAINFO} kz_metainfo)

# Collapses whitespace (the metainfo is indented XML) and unescapes the XML entities used.
function(kz_plain_text text out)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Word-wraps a paragraph to lines of at most `width` characters.
function(kz_wrap text width out)
  string(REPLACE " " ";" words "${text}")
  set(result "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line AND length GREATER width)
      string(APPEND result "${line}\n")
      set(line "${word}")
    elseif(line)
      string(APPEND line " ${word}")
    else()
      set(line "${word}")
    endif()
  endforeach()
  set(${out} "${result}${line}" PARENT_SCOPE)
endfunction()

# The untranslated summary and the paragraphs of the description.
string(REGEX MATCH "<summary>([^<]*)</summary>" _ "${kz_metainfo}")
kz_plain_text("${CMAKE_MATCH_1}" kz_summary)
string(REGEX REPLACE "^(A|An|The) " "" kz_summary "${kz_summary}")  # Debian's synopses start without an article
string(REGEX MATCH "<description>(.*)</description>[ \t\r\n]*<launchable" _ "${kz_metainfo}")
string(REGEX MATCHALL "<p>[^<]*</p>" kz_paragraphs "${CMAKE_MATCH_1}")
set(kz_description "")
foreach(paragraph IN LISTS kz_paragraphs)
  string(REGEX REPLACE "</?p>" "" paragraph "${paragraph}")
  kz_plain_text("${paragraph}" paragraph)
  kz_wrap("${paragraph}" 72 paragraph)
  if(kz_description)
    string(APPEND kz_description "\n\n")
  endif()
  string(APPEND kz_description "${paragraph}")
endforeach()

# This version's release entry: its date and the items of its notes.
string(REGEX MATCH "<release version=\"${PROJECT_VERSION}\" date=\"([0-9-]+)\">(.*)</release>" _ "${kz_metainfo}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "The metainfo has no release entry for version ${PROJECT_VERSION}")
endif()
set(kz_release_date ${CMAKE_MATCH_1})
string(REGEX MATCHALL "<li>[^<]*</li>" kz_release_items "${CMAKE_MATCH_2}")

set(KZ_PACKAGE_MAINTAINER "The Kesselzorn developers <developers@kesselzorn.example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# ---- Debian's documentation files --------------------------------------------------
# The changelog of a native package: this release's notes in Debian's changelog format.
execute_process(COMMAND date -u -R -d "${kz_release_date} 12:00" OUTPUT_VARIABLE kz_release_rfc2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(kz_changelog "kesselzorn (${PROJECT_VERSION}) unstable; urgency=medium\n\n")
foreach(item IN LISTS kz_release_items)
  string(REGEX REPLACE "</?li>" "" item "${item}")
  kz_plain_text("${item}" item)
  kz_wrap("${item}" 74 item)
  string(REPLACE "\n" "\n    " item "${item}")
  string(APPEND kz_changelog "  * ${item}\n")
endforeach()
string(APPEND kz_changelog "\n -- ${KZ_PACKAGE_MAINTAINER}  ${kz_release_rfc2822}\n")
set(KZ_PACKAGE_DOC_DIR ${CMAKE_BINARY_DIR}/package-docs)
file(CONFIGURE OUTPUT ${KZ_PACKAGE_DOC_DIR}/changelog CONTENT "${kz_changelog}")

# Debian compresses manual pages and changelogs with gzip -9n (no name, no time: reproducible).
set(kz_gzipped "")
foreach(pair "${CMAKE_SOURCE_DIR}/docs/man/kesselzorn.6|kesselzorn.6.gz"
             "${KZ_PACKAGE_DOC_DIR}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${KZ_PACKAGE_DOC_DIR}/${target}
                     COMMAND gzip -9nc ${source} > ${KZ_PACKAGE_DOC_DIR}/${target}
                     DEPENDS ${source} VERBATIM)
  list(APPEND kz_gzipped ${KZ_PACKAGE_DOC_DIR}/${target})
endforeach()
add_custom_target(kz_package_docs ALL DEPENDS ${kz_gzipped})
add_dependencies(kesselzorn kz_package_docs)  # whatever builds the game can install it

install(FILES ${KZ_PACKAGE_DOC_DIR}/kesselzorn.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/res/install/copyright ${KZ_PACKAGE_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kesselzorn)

# ---- The package ---------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesselzorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kesselzorn developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${kz_summary}")
set(CPACK_PACKAGE_DESCRIPTION "${kz_description}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianStage.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kesselzorn_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
