# The game's version and the commit it was built from, kept here alone.
#
# The version is the project's (the project() line of the top CMakeLists.txt,
# bumped on each release); it is configured into morvalen/Version.h. The
# commit is asked of git at every build (this file run as a script) and
# written into morvalen/Commit.h only when it changed, so a new commit
# rebuilds the one file that includes it; "unknown" where git or the
# checkout is missing.
if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DSOURCE_DIR=<root> -DOUT=<Commit.h> [-DGIT=<git>] -P Version.cmake
  set(_commit unknown)
  if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE _head RESULT_VARIABLE _status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_status EQUAL 0 AND _head MATCHES "^[0-9a-f]+$")
      set(_commit "${_head}")
    endif()
  endif()
  string(CONCAT _text "// Generated at build time by cmake/Version.cmake; do not edit.\n#pragma once\n\n"
                      "namespace morvalen::settings {\n\n"
                      "// The commit this program was built from, or \"unknown\".\n"
                      "inline constexpr char kCommit[] = \"${_commit}\";\n\n"
                      "}  // namespace morvalen::settings\n")
  set(_old "")
  if(EXISTS "${OUT}")
    file(READ "${OUT}" _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE "${OUT}" "${_text}")
  endif()
  return()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/morvalen/Version.h @ONLY)
find_package(Git QUIET)
add_custom_target(morvalen_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DOUT=${CMAKE_BINARY_DIR}/generated/morvalen/Commit.h "-DGIT=${GIT_EXECUTABLE}"
          -P ${CMAKE_CURRENT_LIST_FILE}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/generated/morvalen/Commit.h
  COMMENT "Asking git for the commit"
  VERBATIM)
