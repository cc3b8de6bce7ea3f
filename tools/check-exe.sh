#!/usr/bin/env bash
# Checks that the shipped program is a 32-bit Windows GUI program with its manifest, needing no
# library beside it, and within its size budget: every user downloads it before anything else
# happens. VI_SIZE_BUDGET (bytes) replaces the budget of 150 KiB.
# It may import only Windows' known libraries, which Windows never looks for in the program's
# folder, and the common controls, which its manifest names; it loads any other system library
# from the system folder itself. An installer is run from the downloads folder, where a library of
# the same name may have been downloaded too.
set -euo pipefail
exe=$1
budget=${VI_SIZE_BUDGET:-$((150 * 1024))}
headers=$(i686-w64-mingw32-objdump -p "$exe")
fail() { echo "check-exe: $exe: $*" >&2; exit 1; }
grep -q "^Magic[[:space:]]*010b" <<<"$headers" || fail "not a 32-bit (PE32) program"
grep -q "^Subsystem[[:space:]]*00000002" <<<"$headers" || fail "not a GUI program"
i686-w64-mingw32-objdump -h "$exe" | grep -q "\.rsrc" || fail "no resources (manifest)"
if grep "DLL Name" <<<"$headers" | grep -viE \
  "(kernel32|user32|gdi32|comctl32|comdlg32|shell32|ole32|oleaut32|advapi32|ws2_32|msvcrt|shlwapi)\.dll$"; then
  fail "imports a library other than Windows' known ones"
fi
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
i686-w64-mingw32-strip -o "$stripped" "$exe"
size=$(stat -c %s "$stripped")
((size <= budget)) || fail "$size bytes stripped, over the budget of $budget bytes"
echo "check-exe: $exe: PE32 GUI program, $size bytes stripped (budget $budget)"
