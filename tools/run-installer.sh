#!/usr/bin/env bash
# Installs what is missing, builds the installer, starts a local demo FTP server with demo product
# files, and runs the installer under Wine against it: in a visible window where a display
# exists; otherwise an unattended installation into a demo folder (its log and the folder are
# printed), then the window in Xvfb with a screenshot saved.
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
cmake --build "$build" -j "$(nproc)" --target stand_in_product

# The demo server (it starts with an empty root) and its files: the stand-in product and demo
# bytes for everything else.
password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
/usr/bin/python3 "$root/tests/fixtures/ftp_server.py" start --dir "$demo/server" --password "$password"
files="$demo/server/root/files"
mkdir -p "$files"
# The installation's files are those the program's list names.
names=$(sed -n '/kInstallFiles\[\]/,/};/p' src/core/install/install_files.h |
  grep -o '{u"[^"]*", \(true\|false\)' | cut -d'"' -f2)
[ -n "$names" ] || { echo "no file list in install_files.h" >&2; exit 1; }
for name in $names; do
  case $name in
    Veltrano.exe) cp "$build/tests/fixtures/stand_in_product.exe" "$files/$name" ;;
    *.txt) printf 'demo setting of %s\r\n' "${name%.txt}" >"$files/$name" ;;
    *) printf 'demo content of %s\n' "$name" >"$files/$name" ;;
  esac
done

# The vendor's steps for a release (see the README), with a throwaway key pair for this demo.
# The demo release's product and version are set here alone (VI_DEMO_VERSION overrides it).
product=Veltrano
version=${VI_DEMO_VERSION:-1.0.0}
openssl ecparam -name prime256v1 -genkey -noout -out "$demo/vendor-key.pem"
{
  printf '# product: %s\n# version: %s\n# expires: %s\n' \
    "$product" "$version" "$(date -u -d '+1 year' +%Y-%m-%d)"
  (cd "$files" && sha256sum -- $names)
} >"$files/SHA256SUMS"
openssl dgst -sha256 -sign "$demo/vendor-key.pem" -out "$files/SHA256SUMS.sig" "$files/SHA256SUMS"

# The installer with the demo server and the demo key built in; its own build folder keeps
# these settings out of the other builds.
demo_build="$build-demo"
{
  printf '[Server]\r\nFtpHost=127.0.0.1\r\nFtpPort=%s\r\nFtpUser=files\r\nFtpPassword=%s\r\n' \
    "$(cat "$demo/server/port")" "$password"
  printf '[Product]\r\nName=%s\r\n' "$product"
  printf '[Trust]\r\nPublicKey=%s\r\n' \
    "$(openssl pkey -in "$demo/vendor-key.pem" -pubout -outform DER | base64 -w0)"
} >"$demo/settings.ini"
cmake -S . -B "$demo_build" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$VI_WINE_BUILD.cmake" \
  -DVI_SETTINGS_FILE="$demo/settings.ini" >/dev/null
cmake --build "$demo_build" -j "$(nproc)" --target VeltranoInst
app="$demo/app"
mkdir -p "$app" "$demo/target"
cp "$demo_build/src/app/VeltranoInst.exe" "$app/"

echo "Demo FTP server on 127.0.0.1:$(cat "$demo/server/port"); installer in $app"
cd "$demo/target"
if [ "${VI_USE_DISPLAY:-0}" = 1 ]; then
  "$VI_WINE" "$app/VeltranoInst.exe" </dev/null >"$demo/wine.log" 2>&1
else
  echo "== No display here: an unattended installation into $demo/target"
  windows_demo="Z:${demo//\//\\}"  # Wine shows the Linux root as drive Z:
  status=0
  "$VI_WINE" "$app/VeltranoInst.exe" /VERYSILENT "/DIR=$windows_demo\\target" \
    "/LOG=$windows_demo\\install.log" /NORUN </dev/null >"$demo/wine.log" 2>&1 || status=$?
  echo "exit code $status; the log:"
  sed '1s/^\xEF\xBB\xBF//' "$demo/install.log" || echo "(no log written)"
  echo "== the installed folder:"
  ls -l "$demo/target"
  echo "== the window"
  "$VI_WINE" "$app/VeltranoInst.exe" </dev/null >"$demo/wine.log" 2>&1 &
  for _ in $(seq 60); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Veltrano Installer"' && break
    sleep 0.5
  done
  sleep 1  # its first paint
  shot="$demo/installer.png"
  import -window root "$shot"
  echo "The installer window ran in Xvfb; screenshot saved to $shot"
  wineserver -k >/dev/null 2>&1 || true
fi
