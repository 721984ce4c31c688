# Half of a source's compile time here is parsing Qt's and the test
# framework's headers; each target parses them once into a precompiled header.
# Off, every source is compiled alone (a check that each includes what it uses).
option(CORVANE_PCH "Precompile the common Qt and test headers per target" ON)

# corvane_precompile(<target> <Library|Test>)
function(corvane_precompile name kind)
  if(NOT CORVANE_PCH)
    return()
  endif()
  target_precompile_headers(${name} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h>")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without a timestamp in it, the same header set gives the same file,
    # which is what lets ccache reuse the sources compiled against it.
    target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
endfunction()

# corvane_library(<name> SOURCES ... LIBS ...)
# One static library per source folder.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  corvane_precompile(${name} Library)
endfunction()

# The time limit of every test case, in seconds: the one place it is set
# (scripts/test passes none of its own). A test reads it at run time
# (testsupport::longestWaitMs) and keeps each of its waits well inside it,
# so a wait that runs out reports its message before the limit kills it.
set(CORVANE_TEST_TIMEOUT 60 CACHE STRING "Time limit of each test case, in seconds")

# corvane_test(<name> SOURCES ... LIBS ...), called from tests/<folder>/tests.cmake
# (sources relative to that folder).
# A GoogleTest executable with the shared test main (QApplication, offscreen,
# isolated settings, data and runtime folders). Each test case is its own CTest test.
function(corvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(sources)
  foreach(src ${ARG_SOURCES})
    if(IS_ABSOLUTE ${src})
      list(APPEND sources ${src})
    else()
      list(APPEND sources ${CMAKE_CURRENT_LIST_DIR}/${src})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LIBS})
  # Test code runs little and compiles a third faster unoptimised; the code
  # under test keeps its own flags.
  target_compile_options(${name} PRIVATE -Wall -Wno-unused-parameter -O0)
  corvane_precompile(${name} Test)
  # Each case carries its program's name as a label (ctest -L gui_tests).
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${CORVANE_TEST_TIMEOUT} LABELS ${name}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANE_BUILD_DIR=${PROJECT_BINARY_DIR};CORVANE_TEST_TIMEOUT=${CORVANE_TEST_TIMEOUT}")
  corvane_label_program_tests(${name} ${sources})
endfunction()

# What a test source uses to start a real program: either program or its
# probed build, the simulator, a tool, a second process of its own.
set(CORVANE_STARTS_PROGRAMS
  "testsupport::Simulator|support/Simulator\\.h|ProgramProcess|CorvaneProcess|BrevioProcess|QProcess|_PROGRAM|REMOTE_CLIENT")

# corvane_starts_programs(<file> <out>): whether the file, or a header of the
# tests it includes, starts a real program.
function(corvane_starts_programs file out)
  string(MD5 key "${file}")
  get_property(known GLOBAL PROPERTY corvane_starts_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY corvane_starts_${key})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  # Against include cycles while this file is being looked at.
  set_property(GLOBAL PROPERTY corvane_starts_${key} FALSE)
  set(result FALSE)
  file(STRINGS "${file}" hits REGEX "${CORVANE_STARTS_PROGRAMS}")
  if(hits)
    set(result TRUE)
  else()
    get_filename_component(dir "${file}" DIRECTORY)
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      foreach(candidate "${dir}/${header}" "${PROJECT_SOURCE_DIR}/tests/${header}")
        if(EXISTS "${candidate}")
          corvane_starts_programs("${candidate}" sub)
          if(sub)
            set(result TRUE)
          endif()
          break()
        endif()
      endforeach()
      if(result)
        break()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY corvane_starts_${key} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# corvane_label_program_tests(<test target> <sources...>): the cases of every
# suite defined in a source that starts a real program get the label
# "program" too, once CTest has discovered them (scripts/soak runs them).
function(corvane_label_program_tests name)
  set(suites)
  foreach(src ${ARGN})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    corvane_starts_programs("${src}" starts)
    if(NOT starts)
      continue()
    endif()
    file(STRINGS "${src}" lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\( *[A-Za-z0-9_]+ *,")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[A-Z_]+\\( *([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  if(NOT suites)
    return()
  endif()
  list(REMOVE_DUPLICATES suites)
  list(JOIN suites "|" alternatives)
  # gtest names a case Suite.Case, Prefix/Suite.Case/Param or Suite/N.Case.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_program_labels.cmake")
  file(WRITE "${script}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  if(test MATCHES \"^([^/.]+/)?(${alternatives})(/[0-9]+)?\\\\.\")\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${name};program\")\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# corvane_test_paths(<test target> <MACRO> <target> [<MACRO> <target>...])
# Gives the test's sources <MACRO>, the path of <target>'s file, and builds
# <target> first. The path is compiled in relative to the build folder and
# completed at run time, so no object depends on where the tree is checked
# out and ccache serves a fresh clone from another checkout's compiles.
function(corvane_test_paths test)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args macro target)
    add_dependencies(${test} ${target})
    target_compile_definitions(${test} PRIVATE
      "${macro}=testsupport::buildPath(\"$<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,${PROJECT_BINARY_DIR}>\")")
  endwhile()
endfunction()
