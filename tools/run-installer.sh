#!/usr/bin/env bash
# Installs what is missing, builds the installer, starts a local demo FTP server with demo product
# files, and runs the installer under Wine against it: in a visible window where a display
# exists, otherwise in Xvfb with a screenshot saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup-debian.sh

demo=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-demo.XXXXXX")
cleanup() {
  /usr/bin/python3 "$root/tests/fixtures/ftp_server.py" stop --dir "$demo/server" 2>/dev/null || true
  if declare -F vi_end_wine >/dev/null; then vi_end_wine; fi
  if declare -F vi_stop_display >/dev/null; then vi_stop_display; fi
}
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then export VI_USE_DISPLAY=1; fi
source tools/xvfb.sh
source tools/wine-env.sh
build=build/win32
[ "$VI_WINE_BUILD" = i686 ] || build=build/win64
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$VI_WINE_BUILD.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target VeltranoInst stand_in_product

# The demo server (it starts with an empty root) and its files: the stand-in product and demo
# bytes for everything else.
password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
/usr/bin/python3 "$root/tests/fixtures/ftp_server.py" start --dir "$demo/server" --password "$password"
files="$demo/server/root/files"
mkdir -p "$files"
# The installation's files are those the program's list names.
names=$(grep -o '{u"[^"]*", \(true\|false\)' src/core/install/install_files.h | cut -d'"' -f2)
[ -n "$names" ] || { echo "no file list in install_files.h" >&2; exit 1; }
for name in $names; do
  case $name in
    Veltrano.exe) cp "$build/tests/fixtures/stand_in_product.exe" "$files/$name" ;;
    *.txt) printf 'demo setting of %s\r\n' "${name%.txt}" >"$files/$name" ;;
    *) printf 'demo content of %s\n' "$name" >"$files/$name" ;;
  esac
done

# The installer with settings beside it that point at the demo server.
app="$demo/app"
mkdir -p "$app" "$demo/target"
cp "$build/src/app/VeltranoInst.exe" "$app/"
{
  printf '[Server]\r\nFtpHost=127.0.0.1\r\nFtpPort=%s\r\nFtpUser=files\r\nFtpPassword=%s\r\n' \
    "$(cat "$demo/server/port")" "$password"
  printf '[Sha256]\r\n'
  for name in Veltrano.exe libeay32.dll ssleay32.dll; do
    printf '%s=%s\r\n' "$name" "$(sha256sum "$files/$name" | cut -d' ' -f1)"
  done
} >"$app/VeltranoInst.ini"

echo "Demo FTP server on 127.0.0.1:$(cat "$demo/server/port"); installer in $app"
cd "$demo/target"
if [ "${VI_USE_DISPLAY:-0}" = 1 ]; then
  "$VI_WINE" "$app/VeltranoInst.exe" </dev/null >"$demo/wine.log" 2>&1
else
  "$VI_WINE" "$app/VeltranoInst.exe" </dev/null >"$demo/wine.log" 2>&1 &
  for _ in $(seq 60); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Veltrano Installer"' && break
    sleep 0.5
  done
  sleep 1  # its first paint
  shot="$demo/installer.png"
  import -window root "$shot"
  echo "No display here: the installer ran in Xvfb; screenshot saved to $shot"
  wineserver -k >/dev/null 2>&1 || true
fi
