# The Windows cross build (toolchain cmake/mingw-w64-x86_64.cmake): the
# platform layer and every module, or part of a module, that needs neither Qt
# nor a library Debian has no Windows build of. Its tests run under Wine
# (scripts/wine.sh, a prefix of its own in the build folder).
find_package(Threads REQUIRED)

# Header-only libraries come from their Debian packages; only their own
# headers go on the include path, never the host's /usr/include.
set(TARNWICK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TARNWICK_HOST_HEADERS})
function(tarnwick_host_header name)
  if(NOT EXISTS ${TARNWICK_HOST_HEADERS}/${name})
    file(CREATE_LINK /usr/include/${name} ${TARNWICK_HOST_HEADERS}/${name} SYMBOLIC)
  endif()
endfunction()
tarnwick_host_header(nlohmann)
# simdjson's amalgamated header, for the declarations in our own headers that
# name its types; nothing here calls into its library.
tarnwick_host_header(simdjson.h)
add_library(tarnwick_host_headers INTERFACE)
target_include_directories(tarnwick_host_headers SYSTEM INTERFACE ${TARNWICK_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS tarnwick_host_headers)
target_link_libraries(tarnwick_options INTERFACE tarnwick_host_headers)

if(TARNWICK_TESTS)
  # GoogleTest from Debian's source package, built with the cross compiler.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest, GTest::gtest_main and GTest::gmock.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # add_test runs every test program through Wine.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine.sh ${CMAKE_BINARY_DIR}/wine-prefix)
endif()

# Whole modules.
add_subdirectory(src/text)
add_subdirectory(src/platform)

# Parts of modules whose other sources need curl, libzip, simdjson's library,
# ICU, OpenSSL, gumbo or Qt.
set(src ${PROJECT_SOURCE_DIR}/src)
tarnwick_module(api_base SOURCES ${src}/api/base.cpp ${src}/api/text.cpp DEPS tw_platform tw_text)
tarnwick_module(api SOURCES ${src}/api/token_store.cpp ${src}/api/files.cpp DEPS tw_api_base tw_platform)
tarnwick_module(media SOURCES ${src}/media/paths.cpp DEPS tw_api_base tw_platform)
tarnwick_module(catalog SOURCES ${src}/catalog/helpers.cpp DEPS tw_text)
tarnwick_module(transfer
  SOURCES ${src}/transfer/text.cpp ${src}/transfer/fsutil.cpp ${src}/transfer/faults.cpp ${src}/transfer/sims.cpp
    ${src}/transfer/swaps.cpp
  DEPS tw_text tw_platform tw_catalog Threads::Threads)
add_subdirectory(src/mover)

# Windows branches in sources that cannot be linked here: compiled, not run.
add_library(tw_windows_compiled_only OBJECT ${src}/account/account.cpp ${src}/media/fetch.cpp
    ${src}/setup/elevated.cpp ${src}/setup/result_file.cpp ${src}/setup/probes.cpp)
target_link_libraries(tw_windows_compiled_only PRIVATE tarnwick_options)

if(TARNWICK_TESTS)
  enable_testing()
  add_subdirectory(tests/text)
  add_subdirectory(tests/platform)
  add_subdirectory(tests/windows)
endif()
