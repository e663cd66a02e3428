# The build fails on an include that points the wrong way; scripts/check-includes names the rule it breaks.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE hx_checked_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.c)
set(hx_include_stamp ${PROJECT_BINARY_DIR}/include_check.stamp)
add_custom_command(
  OUTPUT ${hx_include_stamp}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-includes ${PROJECT_SOURCE_DIR}/src
          --stamp ${hx_include_stamp}
  DEPENDS ${hx_checked_sources} ${PROJECT_SOURCE_DIR}/scripts/check-includes
  COMMENT "Checking the direction of includes"
  VERBATIM)
add_custom_target(include_check ALL DEPENDS ${hx_include_stamp})
