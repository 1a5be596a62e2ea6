# Writes a C++ source that holds a binary file as a byte array:
#   cmake -DINPUT=file.bin -DOUTPUT=file.cpp -DNAME=kName -DHEADER=name.h -P embed-binary.cmake
# defines `const unsigned char kName[]` and `const std::size_t kNameSize`.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by embed-binary.cmake; do not edit.
#include \"${HEADER}\"

extern const unsigned char ${NAME}[] = {
  ${bytes}
};
extern const std::size_t ${NAME}Size = sizeof ${NAME};
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
