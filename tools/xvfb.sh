# Sourced: gives this run an X display, a private Xvfb unless VI_USE_DISPLAY=1 keeps the caller's.
# DISPLAY names the private server only once it accepts clients; vi_stop_display ends it and
# gives DISPLAY its earlier value back.
vi_stop_display() {
  [ -n "${VI_XVFB_PID:-}" ] || return 0
  kill "$VI_XVFB_PID" 2>/dev/null || true
  wait "$VI_XVFB_PID" 2>/dev/null || true
  unset VI_XVFB_PID
  if [ -n "${VI_CALLER_DISPLAY:-}" ]; then export DISPLAY="$VI_CALLER_DISPLAY"; else unset DISPLAY; fi
}
if [ "${VI_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  VI_CALLER_DISPLAY=${DISPLAY:-}
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      { [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; } && break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      VI_XVFB_PID=$xvfb_pid
      export DISPLAY=":$n"
      break
    fi
    kill "$xvfb_pid" 2>/dev/null || true  # another run took this number meanwhile
    wait "$xvfb_pid" 2>/dev/null || true
  done
  unset xvfb_pid
  if [ -z "${VI_XVFB_PID:-}" ]; then
    echo "xvfb.sh: no private X display could be started" >&2
    return 1
  fi
fi
