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
endif()
target_compile_options(zest_options INTERFACE "$<BUILD_INTERFACE:${_zest_flags}>")

# zest_layer(NAME DIR DEPS...): one static library per platform layer, built from every source in DIR.
function(zest_layer name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    message(WARNING "${name}: no sources in ${dir} yet")
    add_library(${name} INTERFACE)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/platform>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:include>)
  target_link_libraries(${name} PRIVATE zest_options)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# zest_test(NAME DIR LIBS...): one GoogleTest program per test folder, registered with CTest.
function(zest_test name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE zest_options GTest::gtest GTest::gtest_main ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
