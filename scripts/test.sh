#!/usr/bin/env bash
# Sets up the machine, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all through CTest. Tests that need
# a real window run on a virtual X display; the others use Qt's offscreen
# platform. The fuzz targets are built with clang in build/fuzz; CTest runs
# each of them briefly over its seed corpus. The Windows code is built with
# mingw-w64 in build/windows and its tests run under Wine, in a fresh prefix
# made there. All three builds treat a compiler warning as an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/test"
fuzz="$root/build/fuzz"
windows="$root/build/windows"
bash "$root/scripts/install-deps.sh"
# As many compiles at once as the free memory holds, not one per core; the
# sanitizers make each compile of the test build heavier.
mapfile -t pools < <(COMPILE_MIB=2560 bash "$root/scripts/job-pools.sh")

cmake -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DTARNWICK_TESTS=ON -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=ON "${pools[@]}" >/dev/null
cmake --build "$windows" -j "$(nproc)"
rm -rf "$windows/wine-prefix" "$windows/wine-prefix.home"
bash "$root/scripts/wine.sh" "$windows/wine-prefix"
(cd "$windows" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
WINEPREFIX="$windows/wine-prefix" "$(command -v wineserver || echo /usr/lib/wine/wineserver64)" -k || true

cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=ON "${pools[@]}" >/dev/null
cmake --build "$fuzz" --target tarnwick_fuzz -j "$(nproc)"
# Line tables are all the sanitizers' reports need, and with the modules as
# shared libraries the application's code is on disk once instead of in each
# of the thirty programs that test it: full debug information in every one of
# them ran a CI machine out of disk.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DTARNWICK_SANITIZE=ON -DTARNWICK_SHARED_MODULES=ON -DTARNWICK_TESTS=ON -DTARNWICK_BENCH=ON -DTARNWICK_WERROR=ON \
  -DTARNWICK_FUZZ_BUILD="$fuzz" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld "${pools[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600
