#!/usr/bin/env bash
# Builds the native core and its unit tests for 32-bit Linux (-m32, static, optimised as the
# shipped program) and runs them under qemu-i386, which this machine's kernel needs for 32-bit
# programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/native32

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i386.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" -j "$(nproc)"
# One test at a time: emulated, the tests that stop a transfer within a second need the cores.
(cd "$build" && ctest --output-on-failure)
