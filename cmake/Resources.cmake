# Turns res/kesselzorn.rc into an object that embeds every resource in the
# executable. Generated files come from assetgen at build time; the UI fonts are
# copied from the system's Debian font packages (no font file is kept in the
# repository).
#
# KZ_ASSET_DIR set to another build folder's assets (e.g. build/test/assets) makes this build
# use them as they are instead of generating its own: the fuzz and sanitizer builds of `make test`
# share the test build's. Only the game, the frame tool, the benchmarks and the tests that load the
# real pictures and sounds link kz_resources; elsewhere every resource lookup finds nothing.

set(KZ_ASSET_DIR "" CACHE PATH "Use these generated assets (another build folder's) instead of generating them")
if(KZ_ASSET_DIR)
  set(KZ_GENERATE_ASSETS OFF)
  if(NOT EXISTS ${KZ_ASSET_DIR}/ui_bold.ttf)
    message(FATAL_ERROR "KZ_ASSET_DIR=${KZ_ASSET_DIR} holds no generated assets: build the kz_assets target there first")
  endif()
else()
  set(KZ_GENERATE_ASSETS ON)
  set(KZ_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()
set(KZ_REVIEW_DIR ${CMAKE_BINARY_DIR}/review)
file(MAKE_DIRECTORY ${KZ_ASSET_DIR} ${KZ_REVIEW_DIR})

find_file(KZ_FONT_MEDIUM NotoSans-Medium.ttf PATHS /usr/share/fonts/truetype/noto /usr/share/fonts NO_DEFAULT_PATH)
find_file(KZ_FONT_BOLD NotoSans-Bold.ttf PATHS /usr/share/fonts/truetype/noto /usr/share/fonts NO_DEFAULT_PATH)
if(NOT KZ_FONT_MEDIUM OR NOT KZ_FONT_BOLD)
  message(FATAL_ERROR "The UI fonts are missing: install the Debian packages fonts-noto-core and fonts-noto-extra")
endif()

set(KZ_RC ${CMAKE_SOURCE_DIR}/res/kesselzorn.rc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KZ_RC})
file(STRINGS ${KZ_RC} KZ_RC_LINES REGEX "^[A-Z_]+[ \t]+[0-9]+[ \t]+")

# Numeric resource types (platform/res.h).
set(KZ_TYPE_BITMAP 2)
set(KZ_TYPE_ICON 3)
set(KZ_TYPE_MENU 4)
set(KZ_TYPE_FONT 8)
set(KZ_TYPE_RCDATA 10)
set(KZ_TYPE_GROUP_ICON 14)

set(KZ_GENERATED_ASSETS)
set(KZ_ALL_RESOURCE_FILES)
set(KZ_ASM "/* Generated from res/kesselzorn.rc: every resource of the game. */\n")
string(APPEND KZ_ASM "    .section .rodata.kz_resources,\"a\"\n")
set(KZ_TABLE "    .section .data.rel.ro.kz_resource_table,\"aw\"\n    .balign 8\n    .globl kz_resource_table\nkz_resource_table:\n")
# The window layer's own resources (menu, icons, UI fonts; about 1 MB): a table of their own for the
# tests of the platform, which need no pictures or sounds of the game.
set(KZ_UI_TYPES MENU ICON GROUP_ICON FONT)
set(KZ_UI_ASM "${KZ_ASM}")
set(KZ_UI_TABLE "${KZ_TABLE}")
set(KZ_UI_RESOURCE_FILES)
# Every resource's id under a name made from its file name (player_00_guard.png: kResPlayer00Guard;
# a sound's leading id is dropped, 202_swing_a.wav: kResSwingA), for the game, the generator and the tests.
set(KZ_IDS "// Generated from res/kesselzorn.rc by cmake/Resources.cmake: the id of every resource,\n")
string(APPEND KZ_IDS "// named after its file. Edit the resource script, not this file.\n#pragma once\n\n")
set(KZ_ID_NAMES)
set(index 0)
foreach(line IN LISTS KZ_RC_LINES)
  string(REGEX MATCH "^([A-Z_]+)[ \t]+([0-9]+)[ \t]+([^ \t]+)" _ "${line}")
  set(type ${CMAKE_MATCH_1})
  set(id ${CMAKE_MATCH_2})
  set(file ${CMAKE_MATCH_3})
  if(NOT DEFINED KZ_TYPE_${type})
    message(FATAL_ERROR "res/kesselzorn.rc: unknown resource type ${type}")
  endif()
  if(file MATCHES "^src:(.*)")
    set(path ${CMAKE_SOURCE_DIR}/res/${CMAKE_MATCH_1})
  elseif(type STREQUAL "FONT")
    set(path ${KZ_ASSET_DIR}/${file})
  else()
    set(path ${KZ_ASSET_DIR}/${file})
    list(APPEND KZ_GENERATED_ASSETS ${path})
  endif()
  list(APPEND KZ_ALL_RESOURCE_FILES ${path})
  get_filename_component(stem ${file} NAME_WE)
  string(REGEX REPLACE "^src:" "" stem "${stem}")
  string(REGEX REPLACE "^[0-9]+_" "" stem "${stem}")
  string(REPLACE "_" ";" words "${stem}")
  set(name kRes)
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND name "${first}${rest}")
  endforeach()
  if(name IN_LIST KZ_ID_NAMES)
    message(FATAL_ERROR "res/kesselzorn.rc: two resources are named ${name}")
  endif()
  list(APPEND KZ_ID_NAMES ${name})
  string(APPEND KZ_IDS "constexpr int ${name} = ${id};  // ${type} ${file}\n")
  string(APPEND KZ_ASM "    .balign 16\nkz_res_${index}:\n    .incbin \"${path}\"\nkz_res_${index}_end:\n")
  string(APPEND KZ_TABLE "    .quad ${KZ_TYPE_${type}}, ${id}, kz_res_${index}, kz_res_${index}_end\n")
  if(type IN_LIST KZ_UI_TYPES)
    list(APPEND KZ_UI_RESOURCE_FILES ${path})
    string(APPEND KZ_UI_ASM "    .balign 16\nkz_res_${index}:\n    .incbin \"${path}\"\nkz_res_${index}_end:\n")
    string(APPEND KZ_UI_TABLE "    .quad ${KZ_TYPE_${type}}, ${id}, kz_res_${index}, kz_res_${index}_end\n")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND KZ_TABLE "    .quad 0, 0, 0, 0\n")
string(APPEND KZ_UI_TABLE "    .quad 0, 0, 0, 0\n")
set(KZ_GENERATED_INCLUDES ${CMAKE_BINARY_DIR}/generated)  # holds shared/resource_ids.h
file(CONFIGURE OUTPUT ${KZ_GENERATED_INCLUDES}/shared/resource_ids.h CONTENT "${KZ_IDS}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/resources.S CONTENT "${KZ_ASM}${KZ_TABLE}    .section .note.GNU-stack,\"\",@progbits\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/resources_ui.S
     CONTENT "${KZ_UI_ASM}${KZ_UI_TABLE}    .section .note.GNU-stack,\"\",@progbits\n")

if(KZ_GENERATE_ASSETS)
  add_custom_command(
    OUTPUT ${KZ_GENERATED_ASSETS}
    COMMAND assetgen --out ${KZ_ASSET_DIR} --review ${KZ_REVIEW_DIR}
    DEPENDS assetgen
    COMMENT "Generating the game's pictures and sounds"
    VERBATIM)
  add_custom_command(
    OUTPUT ${KZ_ASSET_DIR}/ui_medium.ttf ${KZ_ASSET_DIR}/ui_bold.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${KZ_FONT_MEDIUM} ${KZ_ASSET_DIR}/ui_medium.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${KZ_FONT_BOLD} ${KZ_ASSET_DIR}/ui_bold.ttf
    DEPENDS ${KZ_FONT_MEDIUM} ${KZ_FONT_BOLD}
    VERBATIM)
  add_custom_target(kz_assets DEPENDS ${KZ_GENERATED_ASSETS} ${KZ_ASSET_DIR}/ui_medium.ttf ${KZ_ASSET_DIR}/ui_bold.ttf)
else()
  add_custom_target(kz_assets)  # nothing to make: the files are only read
endif()

set_source_files_properties(${CMAKE_BINARY_DIR}/resources.S PROPERTIES OBJECT_DEPENDS "${KZ_ALL_RESOURCE_FILES}")
add_library(kz_resources OBJECT ${CMAKE_BINARY_DIR}/resources.S)
add_dependencies(kz_resources kz_assets)

set_source_files_properties(${CMAKE_BINARY_DIR}/resources_ui.S PROPERTIES OBJECT_DEPENDS "${KZ_UI_RESOURCE_FILES}")
add_library(kz_resources_ui OBJECT ${CMAKE_BINARY_DIR}/resources_ui.S)
add_dependencies(kz_resources_ui kz_assets)
