#!/usr/bin/env bash
# Installs what is missing, builds the native core with its unit tests and the Windows program
# with its unit and window tests, and runs them all (the Windows ones under Wine in Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup-debian.sh

jobs=$(nproc)
cleanup() {
  if declare -F vi_end_wine >/dev/null; then vi_end_wine; fi
  if declare -F vi_stop_display >/dev/null; then vi_stop_display; fi
}
trap cleanup EXIT

echo "== native build and unit tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j "$jobs"
(cd build/native && ctest --output-on-failure -j "$jobs")
echo "== native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/sanitize-tests.sh
echo "== the core and its unit tests as 32-bit programs under qemu-i386"
bash tools/test-32bit.sh
echo "== fuzzing, 15 s per target"
bash tools/fuzz.sh 15

unset WINEPREFIX
source tools/xvfb.sh
source tools/wine-env.sh

echo "== Windows program (32-bit)"
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake >/dev/null
test_build=build/win32
if [ "$VI_WINE_BUILD" = i686 ]; then
  cmake --build build/win32 -j "$jobs"
else
  cmake --build build/win32 -j "$jobs" --target VeltranoInst
  echo "== Wine here runs no 32-bit programs: Windows tests use the 64-bit build of the same sources"
  test_build=build/win64
  cmake -S . -B "$test_build" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
  cmake --build "$test_build" -j "$jobs"
fi
bash tools/check-exe.sh build/win32/src/app/VeltranoInst.exe
echo "== Windows unit and window tests under Wine ($VI_WINE_BUILD)"
(cd "$test_build" && bash "$root/tools/with-test-drives.sh" ctest --output-on-failure)
