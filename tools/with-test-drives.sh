#!/usr/bin/env bash
# Runs a command with test drives in the current Wine prefix (source tools/wine-env.sh first), so
# that the window tests can show the installer on drives that fail it:
#   S:  an 8 MiB drive, too small for an installation;
#   T:  a 32 MiB drive with room for one, which a test fills after the free-space check;
#   R:  a read-only view of the folder that W: shows writable: a read-only bind mount, which
#       refuses writes to root too (Wine run by root ignores permission bits).
# Needs root for the mounts; without it the command runs without the drives.
set -u
folders=()  # made here, removed at the end
mounts=()
links=()

# Sets `folder` to a new folder.
new_folder() {
  folder=$(mktemp -d "${TMPDIR:-/tmp}/veltranoinst-drive-$1.XXXXXX") && folders+=("$folder")
}

# Links drive `letter` to `folder` unless the prefix has that drive already.
map_drive() {
  local link="$WINEPREFIX/dosdevices/$1:"
  [ ! -e "$link" ] && ln -s "$2" "$link" && links+=("$link")
}

# A tmpfs of the given size as drive `letter`.
map_tmpfs() {
  local folder
  new_folder "$1" || return
  mount -t tmpfs -o "size=$2" tmpfs "$folder" && mounts+=("$folder") && map_drive "$1" "$folder"
}

map_read_only_twin() {
  local folder
  new_folder r || return
  mkdir "$folder/writable" "$folder/read-only" &&
    mount --bind "$folder/writable" "$folder/read-only" && mounts+=("$folder/read-only") &&
    mount -o remount,ro,bind "$folder/read-only" &&
    map_drive w "$folder/writable" && map_drive r "$folder/read-only"
}

if [ "$(id -u)" = 0 ]; then
  map_tmpfs s 8m
  map_tmpfs t 32m
  map_read_only_twin
fi
"$@"
rc=$?
for link in "${links[@]}"; do rm -f "$link"; done
for mount in "${mounts[@]}"; do umount "$mount"; done
for folder in "${folders[@]}"; do rm -rf --one-file-system "$folder"; done
exit $rc
