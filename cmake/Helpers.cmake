# morvalen_library(NAME DIR <dir> [DEPS ...]): a static library of every .cpp
# under <dir>, with the project root on its include path.
function(morvalen_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# morvalen_test(NAME SOURCES ... [LIBS ...] [ENV VAR=value ...]): a GoogleTest
# program run by CTest, with ENV added to each test's environment.
# Tests run from the build tree, with the fixtures folder and the asset pack
# reachable through MORVALEN_FIXTURES / MORVALEN_ASSETS definitions.
function(morvalen_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    MORVALEN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    MORVALEN_BUILD_DIR="${PROJECT_BINARY_DIR}")
  set(_env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
  foreach(_var ${ARG_ENV})
    string(APPEND _env ";${_var}")
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${_env}")
endfunction()
