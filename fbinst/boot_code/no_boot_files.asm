; The boot code of a make layout until load and pack install the archive's.
%define NOTICE "This disk has a boot area, but no boot files are loaded yet."
%include "notice.inc"
