# Sourced: a throwaway 32-bit Wine prefix and HOME for this run, with the wine server started
# detached from every pipe (its daemons would otherwise hold a caller's pipes open forever).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
if [ -z "${WINEPREFIX:-}" ]; then
  VI_WINE_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-wine.XXXXXX")
  export WINEPREFIX="$VI_WINE_ROOT/prefix"
  export HOME="$VI_WINE_ROOT/home"
  mkdir -p "$HOME"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i </dev/null >/dev/null 2>&1
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
