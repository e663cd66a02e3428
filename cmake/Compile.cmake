# How the build compiles, chosen for a machine shared by several builds and a small build folder:
# - ccache in front of the compiler when it is installed and no launcher was given;
# - thin static archives: a layer's archive names its objects instead of holding a second copy;
# - debug information of line tables and functions only (what the native stack traces read; the full one,
#   with types and variables for a debugger, costs a fifth more compile time and five times the disk:
#   HX_DEBUG_INFO=full gives it, compressed, which the first stack trace of a process then takes about a
#   second to read);
# - lld links when it is installed (it links in a third of the default linker's time);
# - test sources compiled without optimisation: they are half of the compile time, and the layers they test
#   keep the preset's level (HX_TEST_OPTIMIZE=ON compiles them like the layers);
# - with GCC, one precompiled header shared by every test executable (the standard library, GoogleTest and
#   JSON headers that nearly every test includes);
# - each layer and its test executable compiled in unity batches: a batch of neighbouring sources is one
#   translation unit, so the headers they share are read once per batch instead of once per file (half the
#   compile time of the layers; 16 a batch: 32 saves a sixth more but doubles what one edit recompiles, and
#   the largest batch needs 1.8 GB). HX_UNITY=OFF compiles file by file. The asan preset does (and the fuzz
#   one): every file then still compiles on its own, and the same tests run on a second translation of the
#   code, which catches a batch that changed what a call means. What a source keeps to itself must have a
#   name of its own in its target; scripts/check-unity (the test unity_batches) says where it does not.
# A test executable made outside hx_layer calls hx_test_executable(target) for -O0 and the shared header.

option(HX_CCACHE "Compile through ccache when it is installed and no compiler launcher is set" ON)
option(HX_PCH "Precompiled headers for the test executables (GCC only)" ON)
option(HX_TEST_OPTIMIZE "Compile test sources with the preset's optimisation instead of -O0" OFF)
option(HX_LLD "Link with lld when the compiler can" ON)
option(HX_UNITY "Compile the layers and their tests in unity batches" ON)
set(HX_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
set(HX_DEBUG_INFO lines CACHE STRING "Debug information: lines (line tables and functions) or full (compressed)")
set_property(CACHE HX_DEBUG_INFO PROPERTY STRINGS lines full)

if(HX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(HX_CCACHE_PROGRAM ccache)
  if(HX_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${HX_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${HX_CCACHE_PROGRAM})
  endif()
endif()

set(hx_use_pch OFF)
if(HX_PCH AND HX_BUILD_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(hx_use_pch ON)
endif()

# ccache caches compiles that use a precompiled header only when told to accept the header's macros and
# time stamps as they are.
if(hx_use_pch)
  foreach(lang C CXX)
    set(launcher)
    foreach(part IN LISTS CMAKE_${lang}_COMPILER_LAUNCHER)
      get_filename_component(part_name "${part}" NAME)
      if(part_name STREQUAL "ccache")
        list(APPEND launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
      endif()
      list(APPEND launcher "${part}")
    endforeach()
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${launcher})
  endforeach()
endif()

if(CMAKE_AR MATCHES "(^|/)(llvm-)?ar(-[0-9]+)?$")
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()

if(HX_DEBUG_INFO STREQUAL "full")
  add_compile_options(-gz=zlib)
  add_link_options(LINKER:--compress-debug-sections=zlib)
elseif(HX_DEBUG_INFO STREQUAL "lines")
  # After the build type's -g, so it sets the level; a build type without debug information stays so.
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    add_compile_options(-g1)
    # Executables keep them compressed: a unity object links whole, so the tools that link a few of the
    # client's sources carry most of its line tables (a third of the size; the first stack trace of a
    # process then takes 0.36 s instead of 0.13 s).
    add_link_options(LINKER:--compress-debug-sections=zlib)
  endif()
else()
  message(FATAL_ERROR "HX_DEBUG_INFO must be lines or full, not '${HX_DEBUG_INFO}'")
endif()
if(HX_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld HX_LINKER_LLD)
  if(HX_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(hx_use_pch)
  # The owner of the shared header: an object library compiled exactly as the test sources are (the code
  # model of executables, the tests' optimisation), or GCC would refuse the header in them.
  set(hx_test_pch_source ${PROJECT_BINARY_DIR}/hx_test_pch.cpp)
  file(CONFIGURE OUTPUT ${hx_test_pch_source} CONTENT "// The owner of the test executables' precompiled header.\n")
  add_library(hx_test_pch OBJECT ${hx_test_pch_source})
  set_target_properties(hx_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(hx_test_pch PRIVATE -fPIE)
  if(NOT HX_TEST_OPTIMIZE)
    target_compile_options(hx_test_pch PRIVATE -O0)
  endif()
  target_link_libraries(hx_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
  target_precompile_headers(hx_test_pch PRIVATE
    <algorithm> <any> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <deque> <filesystem> <fstream>
    <functional> <map> <memory> <mutex> <optional> <random> <set> <span> <sstream> <string> <string_view>
    <thread> <unordered_map> <utility> <vector>
    <gmock/gmock.h> <gtest/gtest.h> <nlohmann/json.hpp>)
endif()

# Compiles a test executable's own sources as described above.
function(hx_test_executable target)
  if(NOT HX_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(hx_use_pch)
    target_precompile_headers(${target} REUSE_FROM hx_test_pch)
  endif()
endfunction()

# Compiles a layer's sources in unity batches (see above). A source that cannot share a batch sets
# SKIP_UNITY_BUILD_INCLUSION with its reason; one with its own compile options is kept out by CMake.
function(hx_unity_sources target)
  if(HX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                               UNITY_BUILD_BATCH_SIZE ${HX_UNITY_BATCH_SIZE})
    # GCC warns of a type with internal linkage inside one defined outside the main file, a hint for headers;
    # in a batch every source is outside the main file, so each coroutine frame of a source would warn.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

if(HX_UNITY AND HX_BUILD_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME unity_batches COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-unity
                                      ${PROJECT_BINARY_DIR})
endif()
