#!/usr/bin/env bash
# Makes the default archive's boot files from Debian's packages into a
# folder, the input of the archive maker. The same packages give the same
# bytes on every run.
#   mbr.bin      GRUB's MBR boot code (grub-pc-bin's boot.img)
#   core.img     GRUB's core image: the boot-area reader and this folder's
#                core.cfg, padded to whole sectors
#   grub.cfg     the menu
#   iso.cfg      its submenu of the ISO images on the data partition, which
#                the UEFI menu shares
#   titles.cfg   the menu's Chinese titles, which the UEFI menu shares
#   menu.pf2     the glyphs the menu draws, from GNU Unifont (xfonts-unifont)
#   memtest.bin  memtest86+'s 64-bit BIOS image
#   memdisk      syslinux's RAM disk for small ISO images (syslinux-common)
#   esp/         the EFI system partition's files (UEFI, Secure Boot too):
#     EFI/BOOT/BOOTX64.EFI    Debian's shim, signed by Microsoft's UEFI CA
#     EFI/BOOT/grubx64.efi    Debian's GRUB, signed by Debian, which shim starts
#     EFI/BOOT/mmx64.efi      shim's MOK manager, which shim starts on demand
#     EFI/debian/grub.cfg     the UEFI menu (this folder's uefi.cfg)
#     EFI/debian/titles.cfg   the Chinese titles
#     EFI/debian/iso.cfg      the ISO images' submenu
#     EFI/tools/memtest.efi   memtest86+'s 64-bit EFI image
# Usage: make-boot-files.sh OUTPUT_FOLDER
set -euo pipefail
here=$(dirname "$(realpath "$0")")
out=$1
grub_dir=/usr/lib/grub/i386-pc
unifont=/usr/share/fonts/X11/misc/unifont.pcf.gz
memtest=/boot/memtest86+x64.bin
memdisk=/usr/lib/syslinux/memdisk
memtest_efi=/boot/memtest86+x64.efi
shim=/usr/lib/shim/shimx64.efi.signed
mok_manager=/usr/lib/shim/mmx64.efi.signed
grub_efi=/usr/lib/grub/x86_64-efi-signed/grubx64.efi.signed
# grub-mkimage refuses more; the core image must load below 0x78000.
core_limit=455168

for f in "$grub_dir/boot.img" "$unifont" "$memtest" "$memdisk" "$memtest_efi" "$shim" \
         "$mok_manager" "$grub_efi"; do
  [ -f "$f" ] || { echo "make-boot-files: $f is missing (scripts/setup-host.sh installs it)" >&2; exit 1; }
done

# Only what the core image itself and the menu use: disk and block-list
# access, the tar reader, the data partition's and the ISO images' file
# systems, the script language and its device wildcards, COM1, the
# graphical terminal, and the entries' loaders and commands.
modules=(
  biosdisk part_msdos loopback tar fat iso9660
  normal configfile echo test regexp sleep
  serial terminfo font gfxterm vbe
  chain drivemap linux linux16 reboot halt
)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cp "$grub_dir/boot.img" "$tmp/mbr.bin"

# GRUB's rescue parser, which runs the embedded config, knows no comments.
grep -v '^#' "$here/core.cfg" >"$tmp/core.cfg"
grub-mkimage -O i386-pc -d "$grub_dir" -c "$tmp/core.cfg" -p '(bootarea)' \
  -o "$tmp/core.img" "${modules[@]}"
size=$(stat -c %s "$tmp/core.img")
truncate -s $(( (size + 511) / 512 * 512 )) "$tmp/core.img"
if [ "$(stat -c %s "$tmp/core.img")" -gt "$core_limit" ]; then
  echo "make-boot-files: the core image is larger than $core_limit bytes" >&2
  exit 1
fi

cp "$here/grub.cfg" "$here/iso.cfg" "$here/titles.cfg" "$tmp"/

# ASCII, the arrows and the box drawing of GRUB's own menu frame and help
# line, the CJK ideographs and punctuation of the file names a user gives
# the images, and every other character the menus' files hold. It lives in
# the boot area's tar, not in the core image: about 1 MB.
ranges=$(/usr/bin/python3 - "$here/grub.cfg" "$here/iso.cfg" "$here/titles.cfg" <<'PY'
import sys
text = "".join(open(name, encoding="utf-8").read() for name in sys.argv[1:])
whole = [(0x20, 0x7E), (0x2190, 0x2193), (0x2500, 0x257F), (0x3000, 0x303F),
         (0x4E00, 0x9FFF), (0xFF00, 0xFFEF)]
extra = sorted({ord(c) for c in text if ord(c) > 0x7E})
ranges = ["0x%X-0x%X" % r for r in whole]
ranges += ["0x%X-0x%X" % (c, c) for c in extra
           if not any(low <= c <= high for low, high in whole)]
print(",".join(ranges))
PY
)
grub-mkfont -o "$tmp/menu.pf2" -r "$ranges" "$unifont"

cp "$memtest" "$tmp/memtest.bin"
cp "$memdisk" "$tmp/memdisk"

esp=$tmp/esp
mkdir -p "$esp/EFI/BOOT" "$esp/EFI/debian" "$esp/EFI/tools"
cp "$shim" "$esp/EFI/BOOT/BOOTX64.EFI"
cp "$grub_efi" "$esp/EFI/BOOT/grubx64.efi"
cp "$mok_manager" "$esp/EFI/BOOT/mmx64.efi"
cp "$here/uefi.cfg" "$esp/EFI/debian/grub.cfg"
cp "$here/titles.cfg" "$here/iso.cfg" "$esp/EFI/debian/"
cp "$memtest_efi" "$esp/EFI/tools/memtest.efi"

mkdir -p "$out"
rm -rf "${out:?}"/*
cp -r "$tmp"/{mbr.bin,core.img,grub.cfg,iso.cfg,titles.cfg,menu.pf2,memtest.bin,memdisk,esp} "$out"/
