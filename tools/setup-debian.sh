#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine; does nothing when all is there.
set -euo pipefail

packages=(cmake g++ make mingw-w64 wine wine32:i386 wine64 xvfb xauth x11-utils imagemagick
          python3 python3-pyftpdlib vsftpd tinyproxy curl googletest clang-format libssl-dev)
# Fuzzing and the sanitizers (clang and its run-time libraries); the 32-bit core under emulation.
packages+=(clang libclang-rt-dev g++-multilib libssl-dev:i386 qemu-user)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
