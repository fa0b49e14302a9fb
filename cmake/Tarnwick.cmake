# Shared compile settings for every target of the project.
add_library(tarnwick_options INTERFACE)
target_compile_options(tarnwick_options INTERFACE
    -Wall -Wextra
    # The games' simulation must give the same numbers on every build.
    -ffp-contract=off)
# Designated and positional initializers that leave the other members to
# their default member initializers are this code's way of building records
# (views, path tables, notices); GCC warns on each of them. Clang does not
# warn on designated initializers, so it keeps the check.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tarnwick_options INTERFACE -Wno-missing-field-initializers)
  # GCC 12 warns inside its own std::string when it inlines a short
  # assignment or concatenation (GCC bug 105329): the overlap it reports
  # cannot happen, and it comes from wherever a string is built.
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tarnwick_options INTERFACE -Wno-restrict)
  endif()
endif()
if(TARNWICK_WERROR)
  target_compile_options(tarnwick_options INTERFACE -Werror)
endif()
target_include_directories(tarnwick_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(tarnwick_options INTERFACE
    TARNWICK_VERSION="${PROJECT_VERSION}"
    TARNWICK_API_BASE="${TARNWICK_API_BASE}")
if(TARNWICK_SANITIZE)
  target_compile_options(tarnwick_options INTERFACE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The standard library's own checks: a test that reads an empty optional or
  # indexes past a vector's end aborts instead of reading whatever lies there.
  target_compile_definitions(tarnwick_options INTERFACE _GLIBCXX_ASSERTIONS)
  # With AddressSanitizer's instrumentation GCC loses track of what the
  # standard library has set: every report of this build lies in its own
  # code, in std::regex's automaton or in a variant's or optional's move
  # along an alternative the value does not hold (a registry value built as a
  # number, moved as if it were its string). The builds without the
  # sanitizers keep the check, and what they report is mended in the code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tarnwick_options INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(tarnwick_options INTERFACE -fsanitize=address,undefined)
endif()

# Static unless TARNWICK_SHARED_MODULES asks for shared libraries.
set(TARNWICK_MODULE_KIND STATIC)
if(TARNWICK_SHARED_MODULES)
  set(TARNWICK_MODULE_KIND SHARED)
endif()

# tarnwick_module(NAME SOURCES... [DEPS ...]) declares the library of one
# module; the target is called tw_NAME (slashes become underscores).
function(tarnwick_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  string(REPLACE "/" "_" target "tw_${name}")
  add_library(${target} ${TARNWICK_MODULE_KIND} ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC tarnwick_options ${ARG_DEPS})
endfunction()

# tarnwick_test(NAME SOURCES... [DEPS ...] [WINDOW]) adds a GoogleTest binary;
# WINDOW tests need a real display (run under xvfb-run by the test script).
function(tarnwick_test name)
  cmake_parse_arguments(ARG "WINDOW" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarnwick_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
          "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(ARG_WINDOW)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    set_tests_properties(${name} PROPERTIES LABELS window)
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()

# tarnwick_bench(NAME SOURCES... [DEPS ...]) adds a Google Benchmark binary.
function(tarnwick_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarnwick_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Add every sub-folder of the current folder that has a CMakeLists.txt.
macro(tarnwick_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
