# -DKARVOLIN_SANITIZE=ON (scripts/test --sanitize) builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding stops the program, so the test that ran it fails.
# vptr is left out: GCC 12 reports calls through member function pointers that are sound.
option(KARVOLIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KARVOLIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# How much debug information the optimised builds carry: "full" (-g: variables and types, for a
# debugger) or "lines" (-g1: line tables only, so backtraces and sanitizer reports keep file:line).
# Lines compile product code about 30% cheaper and link in about half the time; CI builds with
# them (scripts/setup when CI=true).
set(KARVOLIN_DEBUG_INFO full CACHE STRING "Debug information of the build: full (-g) or lines (-g1)")
set_property(CACHE KARVOLIN_DEBUG_INFO PROPERTY STRINGS full lines)
if(KARVOLIN_DEBUG_INFO STREQUAL "lines")
  # After the build type's own -g on the command line, so it wins.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  set(KARVOLIN_FUZZ_DEBUG_FLAG -gline-tables-only)
elseif(KARVOLIN_DEBUG_INFO STREQUAL "full")
  set(KARVOLIN_FUZZ_DEBUG_FLAG -g)
else()
  message(FATAL_ERROR "KARVOLIN_DEBUG_INFO is full or lines, not '${KARVOLIN_DEBUG_INFO}'")
endif()

# lld links a test program in about half the time of the default linker (most of the build's
# links are test programs); without it the default one is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KARVOLIN_HAVE_LLD)
if(KARVOLIN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Test code is compiled for speed of building: -Og costs about a fifth less than -O1 (and -O1 a
# third less than -O2) per unit, while the code under test keeps the build's own optimisation.
set(KARVOLIN_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og -g1>)
include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# Each library and test program compiles as few units as it can: its sources are joined, eight at a
# time, so the headers are read and the engine's and GoogleTest's templates instantiated and
# optimised once per batch (about half the compile time of the tests, a third of the libraries').
# -DKARVOLIN_UNITY_BATCH_SIZE=0 joins all of a target's sources into one unit: a clean build is a
# fifth to two fifths cheaper again, an edit recompiles the whole target; CI builds so
# (scripts/setup when CI=true), which also proves no two sources of a target clash. Two sources of
# one target clash when they have file-local helpers of one name: give each a name of its own
# file's subject. -DKARVOLIN_UNITY_TESTS=OFF / -DKARVOLIN_UNITY_LIBRARIES=OFF compile every source
# alone; the header check compiles every header on its own whatever is chosen here.
option(KARVOLIN_UNITY_TESTS "Compile each test program's sources in batches" ON)
option(KARVOLIN_UNITY_LIBRARIES "Compile each library's sources in batches" ON)
set(KARVOLIN_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batched unit (0: all of a target's sources in one)")
if(NOT KARVOLIN_UNITY_BATCH_SIZE MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KARVOLIN_UNITY_BATCH_SIZE is a number of sources, not '${KARVOLIN_UNITY_BATCH_SIZE}'")
endif()

# karvolin_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]): a static library of one module
# folder. Include paths are rooted at the repository, so code includes "platform/core/GameObject.h".
# DEPS are what its headers show its users; PRIVATE_DEPS only its own .cpp files use (a platform
# module's SDL, GL, Bullet, OpenAL, curl, ENet or sodium), so they stay off its users' include path.
function(karvolin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  karvolin_use_pch(${name})
  if(KARVOLIN_UNITY_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KARVOLIN_UNITY_BATCH_SIZE})
  endif()
endfunction()

# karvolin_program(NAME SOURCES ... [DEPS ...]): one of the programs, built into bin/.
function(karvolin_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  karvolin_use_pch(${name})
endfunction()

# karvolin_test(NAME SOURCES ... [DEPS ...] [TIMEOUT s] [SUITE_TIMEOUTS Suite s ...]): a GoogleTest
# program whose cases are CTest tests labelled with the tests/ sub-folder it lives in (ctest -L core
# runs one area). Each case is a test of its own with TIMEOUT seconds (default 120); the cases of a
# suite named in SUITE_TIMEOUTS get that suite's seconds instead, so one program can hold a few
# long cases without giving every other one their time to hang in.
function(karvolin_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;SUITE_TIMEOUTS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 label)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(KARVOLIN_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")  # sanitized code runs two to three times slower
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KARVOLIN_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  karvolin_use_pch(${name} TESTS)
  if(KARVOLIN_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KARVOLIN_UNITY_BATCH_SIZE})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${label}" TIMEOUT ${ARG_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  if(ARG_SUITE_TIMEOUTS)
    # The cases are only known when ctest reads the discovered list (${name}_TESTS, set by the file
    # gtest_discover_tests included just before), so their suites' timeouts are set from there.
    set(script "foreach(test IN LISTS ${name}_TESTS)\n")
    while(ARG_SUITE_TIMEOUTS)
      list(POP_FRONT ARG_SUITE_TIMEOUTS suite seconds)
      if(NOT seconds MATCHES "^[0-9]+$")
        message(FATAL_ERROR "karvolin_test(${name}): SUITE_TIMEOUTS wants a suite and its seconds, not '${suite} ${seconds}'")
      endif()
      if(KARVOLIN_SANITIZE)
        math(EXPR seconds "${seconds} * 3")
      endif()
      string(APPEND script "  if(test MATCHES \"^${suite}\\\\.\")\n"
                           "    set_tests_properties(\"\${test}\" PROPERTIES TIMEOUT ${seconds})\n"
                           "  endif()\n")
    endwhile()
    string(APPEND script "endforeach()\n")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_suite_timeouts.cmake "${script}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_suite_timeouts.cmake)
  endif()
endfunction()

# karvolin_test_library(NAME SOURCES ... [DEPS ...]): code that test programs share (tests/support),
# built like the tests. Every test program links tests/support's library.
function(karvolin_test_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KARVOLIN_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest)
  karvolin_use_pch(${name} TESTS)
  if(KARVOLIN_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KARVOLIN_UNITY_BATCH_SIZE})
  endif()
endfunction()

# karvolin_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark program under bench/.
function(karvolin_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  karvolin_use_pch(${name})
endfunction()

# karvolin_fuzz(NAME SOURCES ... [INCLUDES ...] [LIBS ...] [SECONDS n] [MAX_LEN n]): a libFuzzer
# target under ASan and UBSan. The project builds with g++, so clang++ compiles it by a command of its
# own; without clang++ it is left out. Its CTest test fuzzes for SECONDS (default 10) from the
# committed corpus in corpus/NAME beside the CMakeLists.txt, with at most 5 s for any one input, so a
# hang is a failure too. New inputs go to the build tree; the committed corpus is only read.
find_program(KARVOLIN_CLANGXX NAMES clang++ clang++-14)
function(karvolin_fuzz name)
  cmake_parse_arguments(ARG "" "SECONDS;MAX_LEN" "SOURCES;INCLUDES;LIBS" ${ARGN})
  if(NOT KARVOLIN_CLANGXX)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 10)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 label)
  set(sources)
  set(headers)
  foreach(source IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${PROJECT_SOURCE_DIR}/${source})
    endif()
    list(APPEND sources ${source})
    # Each source's own header: a changed interface rebuilds the target.
    string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
    if(EXISTS ${header})
      list(APPEND headers ${header})
    endif()
  endforeach()
  set(includes -I${PROJECT_SOURCE_DIR})
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes -I${dir})
  endforeach()
  set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${binary}
    COMMAND ${KARVOLIN_CLANGXX} -std=c++20 ${KARVOLIN_FUZZ_DEBUG_FLAG} -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            ${includes} ${sources} ${ARG_LIBS} -o ${binary}
    DEPENDS ${sources} ${headers}
    COMMENT "Building the fuzz target ${name} with clang++"
    VERBATIM)
  add_custom_target(${name}_build ALL DEPENDS ${binary})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
  add_test(NAME ${name}
    COMMAND ${binary} -max_total_time=${ARG_SECONDS} -timeout=5 -max_len=${ARG_MAX_LEN} -print_final_stats=1
            ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  math(EXPR limit "${ARG_SECONDS} + 60")
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${limit})
endfunction()
