#!/usr/bin/env bash
# Runs a Windows program under Wine and passes on its output and exit code. The output goes
# through a file: Wine's daemons keep inherited pipes open, which would hang the caller.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
out=$(mktemp)
"$VI_WINE" "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
vi_end_wine
exit $rc
