#!/usr/bin/env bash
# Measures the Windows program's download path against curl's: under Wine, whole installations
# through the window with a product of 256 MiB and of 1 KiB in turns (their difference is what
# the large product cost), and natively curl fetching a 256 MiB file from the same local FTP
# server; and a first installation with the 256 MiB product against a run with nothing changed,
# with the bytes each fetched. After each of our runs, under Wine, the system's SHA-256 alone
# over that file in memory (tools/bench/sha256_bench.cpp): no checked download can be faster
# there. Build the Windows tests first (see README). The last two lines of output are (medians;
# above 1 means ours is faster)
#   windows throughput ratio ours/curl: X.XX
#   windows ratio to the verified ceiling: X.XX   (each run against the slower of curl and the
#                                                  SHA-256 run after it)
# Usage: tools/bench-windows.sh [runs] [proxy]   (default 3 runs; "proxy": the installer, from the
# settings file beside it, and curl go through tinyproxy on loopback with Basic credentials)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}

unset WINEPREFIX
source "$root/tools/xvfb.sh"
source "$root/tools/wine-env.sh"
build="$root/build/$([ "$VI_WINE_BUILD" = i686 ] && echo win32 || echo win64)"
server=(/usr/bin/python3 "$root/tests/fixtures/ftp_server.py")
# The window tests' server: its folder and password are built into the test program.
password=$(sed -n 's/^set(FTP_TEST_PASSWORD "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-bench.XXXXXX")
source "$root/tools/bench-proxy.sh"
cleanup() {
  "${server[@]}" stop --dir "$build/ftp-server" || true
  vi_bench_proxy_stop "$work/proxy"
  vi_end_wine
  vi_stop_display
  rm -rf "$work"
}
trap cleanup EXIT

"${server[@]}" start --dir "$build/ftp-server" --password "$password"
port=$(cat "$build/ftp-server/port")
curl_proxy=()
if [ "${2:-}" = proxy ]; then
  vi_bench_proxy_start "$work/proxy"
  curl_proxy=(-p -x "http://$VI_BENCH_PROXY" -K "$VI_BENCH_CURL_CONFIG")
fi

big="$build/ftp-server/root/plain-curl/big.bin"
mkdir -p "$(dirname "$big")"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$big"
"$VI_WINE_BUILD-w64-mingw32-g++" -std=c++20 -O2 -s -static -municode -o "$work/sha256_bench.exe" \
  "$root/tools/bench/sha256_bench.cpp" -lbcrypt
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Each of our runs is followed at once by one of the SHA-256 alone, so that both meet the
# machine in the same state: on a shared machine their speeds drift together.
bench() {
  VI_BENCH_RUNS=1 "$VI_WINE" "$build/src/app/ui_tests.exe" --gtest_also_run_disabled_tests \
    --gtest_filter="ThroughputBench.DISABLED_$1" </dev/null >"$work/ours.txt" 2>&1 || {
    cat "$work/ours.txt"
    exit 1
  }
}
echo "ours, under Wine ($VI_WINE_BUILD build), each run followed by the system's SHA-256 alone:"
for run in $(seq "$runs"); do
  bench LargeAgainstSmallProduct
  rate=$(sed -n 's/^windows installation throughput: \([0-9.]*\) MiB\/s.*/\1/p' "$work/ours.txt")
  sha=$("$VI_WINE" "$work/sha256_bench.exe" "Z:$big" 1 </dev/null |
    sed -n 's/^windows sha-256 throughput: \([0-9.]*\) MiB\/s.*/\1/p')
  sed -n "s/^run 1:/run $run:/p" "$work/ours.txt"
  echo "run $run: SHA-256 alone $sha MiB/s"
  echo "$rate $sha" >>"$work/runs.txt"
done
bench FirstInstallationAgainstNothingChanged
grep "^update: " "$work/ours.txt"

echo "curl, natively:"
(umask 077 && printf 'machine 127.0.0.1 login plain-curl password %s\n' "$password" \
  >"$work/netrc")
for run in $(seq "$runs"); do
  curl -sS "${curl_proxy[@]}" --netrc-file "$work/netrc" -o "$work/curl.bin" -w '%{speed_download}\n' \
    "ftp://127.0.0.1:$port/big.bin" | awk -v run="$run" '{ printf "run %d: %.1f MiB/s\n", run, $1 / 1048576 }'
done | tee "$work/curl.txt"
curl=$(awk '{ print $3 }' "$work/curl.txt" | median)
ours=$(awk '{ print $1 }' "$work/runs.txt" | median)
sha256=$(awk '{ print $2 }' "$work/runs.txt" | median)
# Each run against the slower of curl and the SHA-256 that followed it.
ceiling=$(awk -v curl="$curl" '{ print $1 / ($2 < curl ? $2 : curl) }' "$work/runs.txt" | median)

echo "medians: ours $ours MiB/s, curl $curl MiB/s, SHA-256 alone $sha256 MiB/s"
awk -v ours="$ours" -v curl="$curl" -v ceiling="$ceiling" 'BEGIN {
  printf "windows throughput ratio ours/curl: %.2f\n", ours / curl
  printf "windows ratio to the verified ceiling: %.2f\n", ceiling }'
