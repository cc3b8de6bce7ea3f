#!/usr/bin/env bash
# Installs what is missing, builds the native core with its unit tests and the Windows program
# with its unit and window tests, and runs them all (the Windows ones under Wine in Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup-debian.sh

jobs=$(nproc)
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${VI_XVFB_PID:-}" ] && kill "$VI_XVFB_PID" 2>/dev/null || true
  [ -n "${VI_WINE_ROOT:-}" ] && rm -rf "$VI_WINE_ROOT"
}
trap cleanup EXIT

echo "== native build and unit tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j "$jobs"
(cd build/native && ctest --output-on-failure -j "$jobs")

echo "== Windows build, unit and window tests under Wine"
unset WINEPREFIX
source tools/wine-env.sh
source tools/xvfb.sh
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake >/dev/null
cmake --build build/win32 -j "$jobs"
(cd build/win32 && ctest --output-on-failure)
