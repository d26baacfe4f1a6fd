# Compiler settings every target of the project shares. The installed package exports this target
# (it is in the link interface of the static layers), so its flags are for our own build only;
# the one exception is the sanitizer runtime, without which instrumented libraries do not link.
add_library(zest_options INTERFACE)
set(_zest_flags -Wall -Wextra -Wpedantic)
if(ZEST_WERROR)
  list(APPEND _zest_flags -Werror)
endif()
if(ZEST_SANITIZE)
  list(APPEND _zest_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
  target_link_options(zest_options INTERFACE -fsanitize=address,undefined)
elseif(ZEST_UBSAN)
  # Without the address sanitizer's allocator and shadow memory the storage runs as it does in a
  # release (huge pages, the row arena's immediate reuse), with undefined behaviour still fatal.
  list(APPEND _zest_flags -fsanitize=undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
  target_link_options(zest_options INTERFACE -fsanitize=undefined)
endif()
target_compile_options(zest_options INTERFACE "$<BUILD_INTERFACE:${_zest_flags}>")

# zest_layer(NAME DIR [HEADERS files...] [PUBLIC libs...] [PRIVATE libs...]): one static library
# per layer, built from every source in DIR. HEADERS (names in DIR) are the layer's public
# interface: what the installed package ships, under the path a program includes them by. Every
# other header in DIR is internal to the project. PUBLIC names what those headers need, PRIVATE
# what only the sources use. Headers are included by their path under platform/ (the control's
# under the root).
function(zest_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _layer "" "" "HEADERS;PUBLIC;PRIVATE")
  get_filename_component(_dir ${dir} ABSOLUTE)
  set(_base ${PROJECT_SOURCE_DIR})
  if(_dir MATCHES "^${PROJECT_SOURCE_DIR}/platform/")
    set(_base ${PROJECT_SOURCE_DIR}/platform)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${_dir}/*.cpp)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PRIVATE ${_base})
  if(_layer_HEADERS)
    list(TRANSFORM _layer_HEADERS PREPEND ${_dir}/)
    target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${_base} FILES ${_layer_HEADERS})
  endif()
  target_link_libraries(${name} PRIVATE zest_options ${_layer_PRIVATE} PUBLIC ${_layer_PUBLIC})
endfunction()

# The project's own programs (tests, tools, benchmarks, fuzzers) look inside the layers: they may
# include any header of the source tree. Nothing installed links this.
add_library(zest_source_tree INTERFACE)
target_include_directories(zest_source_tree INTERFACE ${PROJECT_SOURCE_DIR}/platform
                                                      ${PROJECT_SOURCE_DIR})

# zest_test(NAME DIR LIBS...): one GoogleTest program per test folder, registered with CTest.
function(zest_test name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE zest_options zest_source_tree GTest::gtest
                                        GTest::gtest_main ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  include(GoogleTest)
  # Labelled with the program, so that a build of only some programs runs just theirs.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${name})
endfunction()
