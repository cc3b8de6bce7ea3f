# Sourced: a throwaway Wine prefix and HOME for this run, with the wine server started detached
# from every pipe (its daemons would otherwise hold a caller's pipes open forever). A given
# WINEPREFIX is used as it is; else VI_WINE_RUN_ROOT names the folder of the run's prefix (the
# tests' CTest fixture makes and removes it); else a new folder is made, which vi_end_wine removes.
#
# Wine runs 32-bit Windows programs only where the kernel runs 32-bit Linux programs. Where it
# cannot, the tests run the 64-bit build of the same sources under 64-bit Wine; VI_WINE_BUILD
# names the toolchain (i686 or x86_64) whose programs this Wine runs.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  export WINEARCH=win32 VI_WINE=/usr/lib/wine/wine VI_WINE_BUILD=i686
else
  export WINEARCH=win64 VI_WINE=/usr/lib/wine/wine64 VI_WINE_BUILD=x86_64
fi
vi_end_wine() {
  [ -n "${VI_WINE_ROOT:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$VI_WINE_ROOT"
  unset VI_WINE_ROOT
}
if [ -z "${WINEPREFIX:-}" ]; then
  if [ -n "${VI_WINE_RUN_ROOT:-}" ]; then
    root_of_prefix=$VI_WINE_RUN_ROOT
  else
    VI_WINE_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-wine.XXXXXX")
    root_of_prefix=$VI_WINE_ROOT
  fi
  export WINEPREFIX="$root_of_prefix/prefix"
  export HOME="$root_of_prefix/home"
  mkdir -p "$HOME"
  unset root_of_prefix
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$VI_WINE" wineboot -i </dev/null >/dev/null 2>&1
  # In a private Xvfb there is no window manager, and Wine waits up to two seconds for one each
  # time a managed window hides; unmanaged windows need no answer.
  if [ -n "${VI_XVFB_PID:-}" ]; then
    "$VI_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  fi
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
