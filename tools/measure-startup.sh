#!/usr/bin/env bash
# Measures the installer: the size of its stripped 32-bit program file, and under Wine the time
# from process start to the first paint of its window against a minimal Win32 window program,
# both timed in turn in the same run; then, the same way, the minimal window with the installer's
# controls and manifest: the floor under the installer's own start-up work. Build first (see
# README); where Wine runs no 32-bit programs, the timing uses the 64-bit build in build/win64.
#
#   bash tools/measure-startup.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}

work=$(mktemp -d)
cleanup() {
  if declare -F vi_end_wine >/dev/null; then vi_end_wine; fi
  if declare -F vi_stop_display >/dev/null; then vi_stop_display; fi
  rm -rf "$work"
}
trap cleanup EXIT

shipped="$root/build/win32/src/app/VeltranoInst.exe"
i686-w64-mingw32-strip -o "$work/stripped.exe" "$shipped"
size=$(stat -c %s "$work/stripped.exe")
echo "stripped 32-bit program: $size bytes ($((size / 1024)) KiB)"

unset WINEPREFIX
source "$root/tools/xvfb.sh"
source "$root/tools/wine-env.sh"
build=$([ "$VI_WINE_BUILD" = i686 ] && echo win32 || echo win64)
mingw="$VI_WINE_BUILD-w64-mingw32"
# The program's manifest, as the window tests carry it.
"$mingw-windres" -I "$root/src/app" "$root/src/app/ui_tests.rc" -O coff -o "$work/manifest.res"
build() { "$mingw-g++" -std=c++20 -Os -s -static -municode "$@"; }
build -o "$work/first_paint_timer.exe" "$root/tools/startup/first_paint_timer.cpp"
build -mwindows -o "$work/minimal_window.exe" "$root/tools/startup/minimal_window.cpp"
build -mwindows -DVI_WITH_INSTALLER_CONTROLS -o "$work/controls_window.exe" \
  "$root/tools/startup/minimal_window.cpp" "$root/tools/startup/installer_controls.cpp" \
  "$work/manifest.res" -lcomctl32
cp "$root/build/$build/src/app/VeltranoInst.exe" "$work/VeltranoInst.exe"

cd "$work"
# The installer against the minimal window, then the floor: the minimal window with the
# installer's controls and manifest but none of its own work, against the minimal window.
time_first_paint() {
  "$VI_WINE" first_paint_timer.exe "$1" minimal_window.exe "$runs" </dev/null \
    >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
  cat "$work/out.txt"
}
echo "first paint under Wine ($VI_WINE_BUILD build):"
time_first_paint VeltranoInst.exe
echo "floor, the minimal window with the installer's controls and manifest:"
time_first_paint controls_window.exe
