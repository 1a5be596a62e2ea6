; The boot code of the default archive of a plain build, which holds no boot
; loader yet: pack installs it, and it says so at boot.
%define NOTICE "Boot files are loaded, but this build's archive has no boot loader."
%include "notice.inc"
