#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, ASan and UBSan, every finding fatal)
# and runs each in turn for the given seconds (60 unless told), starting from its seeds; names
# after the seconds (as in `tools/fuzz.sh 60 settings convert`) run only those targets. Prints
# per target the executions, their speed, the coverage reached and the findings, which are kept
# in build/fuzz/findings. Fails when any target finds something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
build=build/fuzz
findings=$build/findings

cmake -S . -B "$build" -DVI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$findings"
mkdir -p "$findings"

# The last number that follows `label` in a log.
last_number() { grep -o "$1 *[0-9]*" "$2" | tail -n 1 | grep -o '[0-9]*$' || echo "?"; }

printf '%-18s %12s %9s %6s %s\n' target executions exec/s cov findings
failed=0
for source in tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  short=${name%_fuzz}
  [ $# -eq 0 ] || [[ " $* " == *" $short "* ]] || continue
  corpus=$work/$short
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$short"/* "$corpus"/
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="$findings/$short-")
  [ -f "tests/fuzz/$short.dict" ] && options+=(-dict="tests/fuzz/$short.dict")
  log=$work/$short.log
  UBSAN_OPTIONS=print_stacktrace=1 "$build/tests/fuzz/$name" "${options[@]}" "$corpus" \
    >"$log" 2>&1 || true
  found=$(find "$findings" -name "$short-*" | wc -l)
  printf '%-18s %12s %9s %6s %s\n' "$short" \
    "$(last_number 'stat::number_of_executed_units:' "$log")" \
    "$(last_number 'stat::average_exec_per_sec:' "$log")" "$(last_number 'cov:' "$log")" "$found"
  if [ "$found" -ne 0 ] || ! grep -q '^Done [0-9]* runs' "$log"; then
    failed=1
    grep -E 'ERROR|property violated|runtime error|SUMMARY' "$log" | head -n 5 | sed 's/^/    /'
  fi
done
exit "$failed"
