#!/usr/bin/env bash
# Measures the FTP client's download throughput against curl's: both fetch the same 256 MiB file
# from the local test FTP server over loopback, in turns. The last line of output is
#   throughput ratio ours/curl: X.XX   (medians; above 1 means ours is faster)
# Before that, it prints the peak working set of one download of a 1 MiB and of a 1 GiB file:
# the client's memory must not grow with the file.
# Usage: tools/bench-ftp.sh [runs] [proxy]   (default 5 runs; "proxy": both through tinyproxy on
# loopback, with Basic credentials, as tests/fixtures/tinyproxy_server.py starts it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build/bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-bench.XXXXXX")
server=(/usr/bin/python3 "$root/tests/fixtures/ftp_server.py")
source "$root/tools/bench-proxy.sh"
cleanup() {
  "${server[@]}" stop --dir "$work/server" || true
  vi_bench_proxy_stop "$work/proxy"
  rm -rf "$work"
}
trap cleanup EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target ftp_bench >/dev/null

export VI_BENCH_PASSWORD="bench-$RANDOM$RANDOM"
"${server[@]}" start --dir "$work/server" --password "$VI_BENCH_PASSWORD"
mkdir -p "$work/server/root/plain-bench"
port=$(cat "$work/server/port")
(umask 077 && printf 'machine 127.0.0.1 login plain-bench password %s\n' "$VI_BENCH_PASSWORD" \
  >"$work/netrc")
if [ "${2:-}" = proxy ]; then vi_bench_proxy_start "$work/proxy"; fi
bench() { "$build/ftp_bench" "$port" plain-bench "/$1" "$work/download.bin" "$work/netrc" "$2"; }

for mib in 1 1024; do
  head -c $((mib * 1024 * 1024)) /dev/zero >"$work/server/root/plain-bench/$mib.bin"
  bench "$mib.bin" 1 | grep "^peak working set"
  rm "$work/server/root/plain-bench/$mib.bin"
done
head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/server/root/plain-bench/big.bin"
bench big.bin "$runs"
