#!/usr/bin/env bash
# Runs a command with an 8 MiB drive S: in the current Wine prefix (source tools/wine-env.sh
# first), so that the window tests can show the installer on a drive without room for it. Needs
# root for the mount; without it the command runs without the drive.
set -u
letter=${VI_SMALL_DRIVE:-s}
link="$WINEPREFIX/dosdevices/$letter:"
mountpoint=""
if [ "$(id -u)" = 0 ] && [ ! -e "$link" ]; then
  mountpoint=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-small-drive.XXXXXX")
  if mount -t tmpfs -o size=8m tmpfs "$mountpoint"; then
    ln -s "$mountpoint" "$link"
  else
    rmdir "$mountpoint"
    mountpoint=""
  fi
fi
"$@"
rc=$?
if [ -n "$mountpoint" ]; then
  rm -f "$link"
  umount "$mountpoint" && rmdir "$mountpoint"
fi
exit $rc
