#pragma once
// The job script templates of the string table. Read by the resource
// compiler and by the native tests, so that both see the same bytes. Each
// is one literal, since the resource compiler joins no strings. Lines end
// with CR LF, the last line with nothing; \042 is a double quote in a form
// both compilers read. Each line that runs the tool names it by its full
// path in the temp directory, in quotes, with its extension: a bare name
// is looked for in the working directory before the search path, with
// every extension that the command processor runs.

// 103: make in USB-HDD mode.
#define MAKE_HDD_TEMPLATE "@echo off\r\npath=pathload\r\n\042pathloadfbinst.exe\042 (hdx) format --extended 105m --force --fat32 --align --primary 8m\r\n\042pathloadfbinst.exe\042 (hdx) load \042data.fba\042\r\n\042pathloadfbinst.exe\042 (hdx) pack\r\nexit"

// 104: make in USB-ZIP mode.
#define MAKE_ZIP_TEMPLATE "@echo off\r\npath=pathload\r\n\042pathloadfbinst.exe\042 (hdx) format --extended 105m --force --zip --fat32 --align --primary 8m\r\n\042pathloadfbinst.exe\042 (hdx) load \042data.fba\042\r\n\042pathloadfbinst.exe\042 (hdx) pack\r\nexit"

// 105: restore to the plain layout.
#define RESTORE_TEMPLATE "@echo off\r\npath=pathload\r\n\042pathloadfbinst.exe\042 (hdx) format --raw --force"
