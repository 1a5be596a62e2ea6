#pragma once
#include <cstddef>

// The MBR boot code that `format` writes, assembled at build time from
// boot_code/*.asm: each prints one line of notice on the screen and on COM1
// and hands the boot over to the next boot device.
extern const unsigned char kNoBootFilesCode[];    // a make layout before pack
extern const std::size_t kNoBootFilesCodeSize;
extern const unsigned char kNotABootDiskCode[];   // the plain layout
extern const std::size_t kNotABootDiskCodeSize;
