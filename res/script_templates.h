#pragma once
// The job script templates of the string table. Read by the resource
// compiler and by the native tests, so that both see the same bytes. Each
// is one literal, since the resource compiler joins no strings. Lines end
// with CR LF, the last line with nothing; \042 is a double quote in a form
// both compilers read.

// 103: make in USB-HDD mode.
#define MAKE_HDD_TEMPLATE "@echo off\r\npath=pathload\r\nfbinst (hdx) format --extended 105m --force --fat32 --align --primary 8m\r\nfbinst (hdx) load \042data.fba\042\r\nfbinst (hdx) pack\r\nexit"

// 104: make in USB-ZIP mode.
#define MAKE_ZIP_TEMPLATE "@echo off\r\npath=pathload\r\nfbinst (hdx) format --extended 105m --force --zip --fat32 --align --primary 8m\r\nfbinst (hdx) load \042data.fba\042\r\nfbinst (hdx) pack\r\nexit"

// 105: restore to the plain layout.
#define RESTORE_TEMPLATE "@echo off\r\npath=pathload\r\nfbinst (hdx) format --raw --force"
