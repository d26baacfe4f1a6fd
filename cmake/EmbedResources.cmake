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
# ids. Use one call per target, so that the ids stay unique.
#
# A source file is generated at build time (no external tools: this file runs again in script
# mode) and compiled into the target itself, so its tables register while the program starts.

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

# Byte `index` (0-based) of a hex string, as a number.
function(_zest_byte hex index out)
  math(EXPR pos "${index} * 2")
  string(SUBSTRING "${hex}" ${pos} 2 byte)
  math(EXPR value "0x${byte}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Little-endian WORD / DWORD of a hex string.
function(_zest_le hex index size out)
  set(value 0)
  math(EXPR last "${size} - 1")
  foreach(k RANGE 0 ${last})
    math(EXPR i "${index} + ${k}")
    _zest_byte("${hex}" ${i} b)
    math(EXPR value "${value} | (${b} << (8 * ${k}))")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(_zest_le16_hex value out)
  math(EXPR lo "${value} & 0xFF" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR hi "(${value} >> 8) & 0xFF" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" lo "${lo}")
  string(REGEX REPLACE "^0x" "" hi "${hi}")
  string(LENGTH "${lo}" n)
  if(n EQUAL 1)
    set(lo "0${lo}")
  endif()
  string(LENGTH "${hi}" n)
  if(n EQUAL 1)
    set(hi "0${hi}")
  endif()
  set(${out} "${lo}${hi}" PARENT_SCOPE)
endfunction()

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
  string(APPEND registrations
         "    RegisterResource(${type_expr}, ${name_expr}, kData${count}, ${_size});\n")
  math(EXPR count "${count} + 1")
endmacro()

if(CMAKE_SCRIPT_MODE_FILE AND ZEST_EMBED_OUTPUT)
  file(STRINGS "${ZEST_EMBED_LIST}" lines)
  set(tables "")
  set(registrations "")
  set(count 0)
  set(next_icon_id 1)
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
      # ICONDIR: reserved 0, type 1, count; then 16-byte entries whose last DWORD is the offset.
      string(LENGTH "${hex}" hexlen)
      math(EXPR file_size "${hexlen} / 2")
      if(file_size LESS 6)
        message(FATAL_ERROR "zest_embed_resources: ${file} is not an icon file")
      endif()
      _zest_le("${hex}" 0 2 reserved)
      _zest_le("${hex}" 2 2 type)
      _zest_le("${hex}" 4 2 images)
      math(EXPR dir_end "6 + ${images} * 16")
      if(NOT reserved EQUAL 0 OR NOT type EQUAL 1 OR images EQUAL 0 OR dir_end GREATER file_size)
        message(FATAL_ERROR "zest_embed_resources: ${file} is not an icon file")
      endif()
      _zest_le16_hex(${images} images_hex)
      set(group "00000100${images_hex}")
      math(EXPR last "${images} - 1")
      foreach(i RANGE 0 ${last})
        math(EXPR entry "6 + ${i} * 16")
        math(EXPR size_at "${entry} + 8")
        math(EXPR offset_at "${entry} + 12")
        _zest_le("${hex}" ${size_at} 4 bytes_in_res)
        _zest_le("${hex}" ${offset_at} 4 offset)
        math(EXPR image_end "${offset} + ${bytes_in_res}")
        if(bytes_in_res EQUAL 0 OR image_end GREATER file_size)
          message(FATAL_ERROR "zest_embed_resources: ${file}: image ${i} lies outside the file")
        endif()
        math(EXPR hex_start "${offset} * 2")
        math(EXPR hex_len "${bytes_in_res} * 2")
        string(SUBSTRING "${hex}" ${hex_start} ${hex_len} image_hex)
        _zest_add_table("${image_hex}" "RT_ICON" "MAKEINTRESOURCEA(${next_icon_id})")
        # The group entry: the first 12 bytes of the file's entry, then the RT_ICON id.
        math(EXPR entry_hex "${entry} * 2")
        string(SUBSTRING "${hex}" ${entry_hex} 24 entry_head)
        _zest_le16_hex(${next_icon_id} id_hex)
        string(APPEND group "${entry_head}${id_hex}")
        math(EXPR next_icon_id "${next_icon_id} + 1")
        if(next_icon_id GREATER 65535)
          message(FATAL_ERROR "zest_embed_resources: too many icon images")
        endif()
      endforeach()
      _zest_add_table("${group}" "RT_GROUP_ICON" "${name_expr}")
    endif()
  endforeach()
  file(WRITE "${ZEST_EMBED_OUTPUT}.tmp"
       "// Generated by zest_embed_resources (cmake/EmbedResources.cmake); do not edit.\n"
       "#include \"win32/res/ResourceTable.h\"\n\nnamespace {\n\n${tables}\n"
       "struct Registrar {\n  Registrar() {\n${registrations}  }\n};\n"
       "const Registrar registrar;\n\n}  // namespace\n")
  file(RENAME "${ZEST_EMBED_OUTPUT}.tmp" "${ZEST_EMBED_OUTPUT}")
endif()
