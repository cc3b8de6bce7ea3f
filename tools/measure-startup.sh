#!/usr/bin/env bash
# Measures the installer: the size of its stripped program file, and under Wine the time from
# process start to the first paint of its window against a minimal Win32 window program, both
# timed in the same run.
#
#   bash tools/measure-startup.sh [path/to/VeltranoInst.exe] [runs]
#
# VI_MINGW names the compiler prefix for the two small timing programs (default i686-w64-mingw32).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/win32/src/app/VeltranoInst.exe}")
runs=${2:-9}
mingw=${VI_MINGW:-i686-w64-mingw32}

work=$(mktemp -d)
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${VI_XVFB_PID:-}" ] && kill "$VI_XVFB_PID" 2>/dev/null || true
  [ -n "${VI_WINE_ROOT:-}" ] && rm -rf "$VI_WINE_ROOT"
  rm -rf "$work"
}
trap cleanup EXIT

"$mingw-strip" -o "$work/stripped.exe" "$program"
echo "stripped size: $(stat -c %s "$work/stripped.exe") bytes ($(( $(stat -c %s "$work/stripped.exe") / 1024 )) KiB)"

for tool in minimal_window first_paint_timer; do
  "$mingw-g++" -std=c++20 -Os -s -static -municode -o "$work/$tool.exe" \
    "$root/tools/startup/$tool.cpp" $([ $tool = minimal_window ] && echo -mwindows)
done
cp "$program" "$work/VeltranoInst.exe"

source "$root/tools/wine-env.sh"
source "$root/tools/xvfb.sh"
cd "$work"
rc=0
wine first_paint_timer.exe VeltranoInst.exe minimal_window.exe "$runs" </dev/null \
  >"$work/out.txt" 2>&1 || rc=$?
cat "$work/out.txt"
exit $rc
