#!/usr/bin/env bash
# Measures the FTP client's download throughput against curl's: both fetch the same 256 MiB file
# from the local test FTP server over loopback, in turns. The last line of output is
#   throughput ratio ours/curl: X.XX   (medians; above 1 means ours is faster)
# Usage: tools/bench-ftp.sh [runs]   (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build/bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-bench.XXXXXX")
server=(/usr/bin/python3 "$root/tests/fixtures/ftp_server.py")
cleanup() {
  "${server[@]}" stop --dir "$work/server" || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target ftp_bench >/dev/null

export VI_BENCH_PASSWORD="bench-$RANDOM$RANDOM"
"${server[@]}" start --dir "$work/server" --password "$VI_BENCH_PASSWORD"
mkdir -p "$work/server/root/plain-bench"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/server/root/plain-bench/big.bin"
port=$(cat "$work/server/port")
(umask 077 && printf 'machine 127.0.0.1 login plain-bench password %s\n' "$VI_BENCH_PASSWORD" \
  >"$work/netrc")

"$build/ftp_bench" "$port" plain-bench /big.bin "$work/download.bin" "$work/netrc" "$runs"
