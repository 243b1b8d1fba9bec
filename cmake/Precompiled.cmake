# Precompiled headers: the standard library and GLM are parsed once per build instead of once per
# translation unit (about half of a typical unit's compile time). Two precompiled headers serve the
# whole build: one for product code and one for tests (the same plus GoogleTest, built with the
# tests' own flags). Every library and test program reuses one of them, so each is compiled once.
#
# Only third-party headers go in: a project header here would be force-included into every unit,
# hiding a missing #include and rebuilding everything whenever it changes. nlohmann/json stays out
# on purpose: most units do not use it and loading a larger precompiled header costs every unit.
#
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (every unit still compiles on its own).

# ccache caches a unit that uses a precompiled header only with this sloppiness (it cannot see the
# macros or __TIME__ inside the header); every build folder configured with ccache gets it.
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache$" AND NOT CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

set(KARVOLIN_PCH_HEADERS
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <coroutine> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex>
  <optional> <random> <set> <span> <sstream> <stdexcept> <string> <string_view> <thread> <tuple>
  <type_traits> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)

# SDL's compile flags define _REENTRANT, and a precompiled header made without a macro is refused by
# a unit that defines it (and the other way round). Defining it everywhere keeps one header valid
# for every target; glibc gives it no meaning of its own any more.
add_compile_definitions(_REENTRANT)

# Written only when it changes, so configuring again does not rebuild the headers and everything after.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/karvolin_pch.cpp CONTENT "// The precompiled headers' own unit.\n")

add_library(kv_pch OBJECT ${CMAKE_BINARY_DIR}/karvolin_pch.cpp)
target_link_libraries(kv_pch PRIVATE glm::glm)
target_precompile_headers(kv_pch PRIVATE ${KARVOLIN_PCH_HEADERS})

add_library(kv_test_pch OBJECT ${CMAKE_BINARY_DIR}/karvolin_pch.cpp)
target_link_libraries(kv_test_pch PRIVATE glm::glm GTest::gtest)
target_compile_options(kv_test_pch PRIVATE ${KARVOLIN_TEST_COMPILE_OPTIONS})
target_precompile_headers(kv_test_pch PRIVATE ${KARVOLIN_PCH_HEADERS} <gtest/gtest.h>)

# karvolin_use_pch(TARGET [TESTS]): TARGET reuses the product's (or the tests') precompiled header.
function(karvolin_use_pch target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(ARG_TESTS)
    target_precompile_headers(${target} REUSE_FROM kv_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM kv_pch)
  endif()
endfunction()

