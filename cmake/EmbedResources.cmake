# zest_embed_resources(TARGET <target>
#                      [RCDATA name=file ...] [ICON name=file.ico ...] [MANIFEST id=file ...])
#
# Embeds files as resources of an executable, found at run time with FindResourceA and friends
# (win32/WinRes.h). A name made of digits is an integer id, anything else a string name (looked up
# ignoring case); names are made of letters, digits, '_', '.' and '-'. Relative files are taken
# from the calling CMakeLists.txt's folder.
#
# An icon file becomes what resource compilers make of it: one RT_ICON resource per image (ids
# 1, 2, ... in the order of the file, counted across all ICON entries of the call) and an
# RT_GROUP_ICON resource under the given name holding the directory, whose entries carry those
# ids; the program takes the file apart while it starts (RegisterIconFile, win32/res/IconGroups.h),
# and a file that is not an icon file is left out. Use one call per target, so that the ids stay
# unique.
#
# A source file is generated at build time (no external tools: this file runs again in script
# mode) and compiled into the target itself. It defines the program's one registration function,
# ZestRegisterProgramResources, which the resource table calls before its first use
# (win32/res/ResourceTable.h); a second call for the same target fails to link.

function(zest_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET" "RCDATA;ICON;MANIFEST" ${ARGN})
  if(NOT ARG_TARGET)
    message(FATAL_ERROR "zest_embed_resources: TARGET is required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zest_embed_resources: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(entries "")
  set(files "")
  foreach(kind RCDATA ICON MANIFEST)
    foreach(spec IN LISTS ARG_${kind})
      if(NOT spec MATCHES "^([^=]+)=(.+)$")
        message(FATAL_ERROR "zest_embed_resources: '${spec}' is not name=file")
      endif()
      set(name "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")  # before the next MATCHES replaces CMAKE_MATCH_<n>
      if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
        message(FATAL_ERROR
                "zest_embed_resources: resource name '${name}' has characters other than "
                "letters, digits, '_', '.' and '-'")
      endif()
      get_filename_component(file "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(NOT EXISTS "${file}")
        message(FATAL_ERROR "zest_embed_resources: ${file} does not exist")
      endif()
      string(APPEND entries "${kind}|${name}|${file}\n")
      list(APPEND files "${file}")
    endforeach()
  endforeach()
  # This file, wherever it was included from (the source tree or an installed package).
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_resources")
  set(list_file "${dir}/resources.txt")
  set(output "${dir}/${ARG_TARGET}_resources.cpp")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${entries}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DZEST_EMBED_LIST=${list_file}" "-DZEST_EMBED_OUTPUT=${output}"
            -P "${script}"
    DEPENDS "${list_file}" ${files} "${script}"
    COMMENT "Embedding resources of ${ARG_TARGET}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${output}")
  # Our own tree has zest_res; a program using the installed package has its imported twin.
  if(TARGET ZestListBox::zest_res)
    target_link_libraries(${ARG_TARGET} PRIVATE ZestListBox::zest_res)
  else()
    target_link_libraries(${ARG_TARGET} PRIVATE zest_res)
  endif()
endfunction()

# ---------------------------------------------------------------------------------------------
# Script mode: writes the source file.

# C++ name or id expression of a resource name.
function(_zest_name_expr name out)
  if(name MATCHES "^[0-9]+$")
    if(name EQUAL 0 OR name GREATER 65535)
      message(FATAL_ERROR "zest_embed_resources: id ${name} is not in 1..65535")
    endif()
    set(${out} "MAKEINTRESOURCEA(${name})" PARENT_SCOPE)
  else()
    set(${out} "\"${name}\"" PARENT_SCOPE)  # names are checked to need no escaping
  endif()
endfunction()

# Appends a byte table and its registration.
macro(_zest_add_table hex type_expr name_expr)
  string(LENGTH "${hex}" _hexlen)
  math(EXPR _size "${_hexlen} / 2")
  if(_size EQUAL 0)
    set(_bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1," _bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " _bytes "${_bytes}")
  endif()
  string(APPEND tables "const BYTE kData${count}[] = {\n    ${_bytes}};\n")
  if("${type_expr}" STREQUAL "")
    string(APPEND registrations
           "  RegisterIconFile(${name_expr}, kData${count}, ${_size}, nextIconId);\n")
  else()
    string(APPEND registrations
           "  RegisterResource(${type_expr}, ${name_expr}, kData${count}, ${_size});\n")
  endif()
  math(EXPR count "${count} + 1")
endmacro()

if(CMAKE_SCRIPT_MODE_FILE AND ZEST_EMBED_OUTPUT)
  file(STRINGS "${ZEST_EMBED_LIST}" lines)
  set(tables "")
  set(registrations "")
  set(count 0)
  foreach(line IN LISTS lines)
    string(REPLACE "|" ";" parts "${line}")
    list(GET parts 0 kind)
    list(GET parts 1 name)
    list(GET parts 2 file)
    file(READ "${file}" hex HEX)
    _zest_name_expr("${name}" name_expr)
    if(kind STREQUAL "RCDATA")
      _zest_add_table("${hex}" "RT_RCDATA" "${name_expr}")
    elseif(kind STREQUAL "MANIFEST")
      _zest_add_table("${hex}" "RT_MANIFEST" "${name_expr}")
    else()
      # The icon file whole: the program takes it apart while it starts (RegisterIconFile), so
      # the layout of icon directories is written in one place only.
      _zest_add_table("${hex}" "" "${name_expr}")
    endif()
  endforeach()
  file(WRITE "${ZEST_EMBED_OUTPUT}.tmp"
       "// Generated by zest_embed_resources (cmake/EmbedResources.cmake); do not edit.\n"
       "#include \"win32/res/IconGroups.h\"\n#include \"win32/res/ResourceTable.h\"\n\n"
       "namespace {\n\n${tables}\n}  // namespace\n\n"
       "// Called by the resource table before its first use.\n"
       "extern \"C\" void ZestRegisterProgramResources() {\n"
       "  [[maybe_unused]] WORD nextIconId = 1;\n${registrations}}\n")
  file(RENAME "${ZEST_EMBED_OUTPUT}.tmp" "${ZEST_EMBED_OUTPUT}")
endif()
