#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
  locales
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 wine64
  xvfb x11-apps x11-utils imagemagick icoutils
  fonts-wqy-microhei
  clang libclang-rt-14-dev libgif-dev
  libfreetype-dev pkg-config bc
  python3-minimal python3-fonttools
  fonts-wine
  fdisk dosfstools mtools nasm strace time mount
  grub-pc-bin grub-common memtest86+ xfonts-unifont qemu-system-x86 qemu-system-gui
  shim-signed shim-helpers-amd64-signed grub-efi-amd64-signed grub-efi-amd64-bin ovmf
  syslinux-common xorriso
  fuse3 libfuse3-dev
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' \
    || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
as_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
