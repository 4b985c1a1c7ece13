# morvalen_library(NAME DIR <dir> [DEPS ...]): a static library of every .cpp
# under <dir>, with the project root on its include path.
function(morvalen_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# morvalen_test(NAME SOURCES ... [LIBS ...] [ENV VAR=value]): a GoogleTest
# program run by CTest, with ENV set in each test's environment.
# Tests run from the build tree, with the fixtures folder and the asset pack
# reachable through the MORVALEN_FIXTURES / MORVALEN_BUILD_DIR definitions.
function(morvalen_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Test helpers are included by their path from the project's root.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    MORVALEN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    MORVALEN_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # Discovery hands a test only the first entry of a list property, so each
  # test gets one variable: ENV when given, else the dummy video driver.
  if(ARG_ENV)
    list(LENGTH ARG_ENV _count)
    if(NOT _count EQUAL 1)
      message(FATAL_ERROR "morvalen_test(${name}): ENV takes one VAR=value")
    endif()
    set(_env "${ARG_ENV}")
  else()
    set(_env "SDL_VIDEODRIVER=dummy")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${_env}")
endfunction()
