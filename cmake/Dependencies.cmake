# Every dependency comes from a Debian package (scripts/packages/*.txt).
find_package(PkgConfig REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Svg OpenGL)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(simdjson REQUIRED)
# Debian's libzip CMake config names tools that are packaged apart; pkg-config is enough.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(Threads REQUIRED)

pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
pkg_check_modules(LIBSECRET IMPORTED_TARGET libsecret-1)
if(TARNWICK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TARNWICK_BENCH)
  find_package(benchmark REQUIRED)
endif()
