; The boot code of the plain layout.
%define NOTICE "This is not a boot disk. Trying the next boot device..."
%include "notice.inc"
