# The two payloads the program carries: the formatting tool (resource
# "EXE" 133) and the boot-file archive (resource "EXE" 134). A release build
# names the real files; without them the build carries the project's
# development stand-ins: the tool built from tools/fbinst and a generated
# archive of the real archive's size.

set(FBINST_EXE "" CACHE FILEPATH "The real formatting tool fbinst.exe (empty: the stand-in)")
set(BOOT_ARCHIVE "" CACHE FILEPATH "The real boot-file archive (empty: a generated stand-in)")

set(PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payloads)
set(DEV_ARCHIVE_SIZE 113672192)

# Reads LENGTH bytes at OFFSET of FILE as lowercase hex into VAR.
function(read_hex file offset length var)
  file(READ "${file}" hex OFFSET ${offset} LIMIT ${length} HEX)
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()

# A 16- or 32-bit little-endian value from its hex bytes.
function(little_endian hex var)
  string(LENGTH "${hex}" length)
  set(value 0)
  math(EXPR last "${length} - 2")
  foreach(i RANGE ${last} 0 -2)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${var} ${value} PARENT_SCOPE)
endfunction()

function(check_console_tool file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "FBINST_EXE: ${file} does not exist")
  endif()
  read_hex("${file}" 0 2 mz)
  read_hex("${file}" 60 4 peOffsetHex)
  if(NOT mz STREQUAL "4d5a" OR NOT peOffsetHex MATCHES "^[0-9a-f]{8}$")
    message(FATAL_ERROR "FBINST_EXE: ${file} is not a Windows executable (no MZ header)")
  endif()
  little_endian(${peOffsetHex} peOffset)
  read_hex("${file}" ${peOffset} 6 signatureAndMachine)
  math(EXPR subsystemOffset "${peOffset} + 24 + 68")
  read_hex("${file}" ${subsystemOffset} 2 subsystem)
  if(NOT signatureAndMachine STREQUAL "504500004c01")
    message(FATAL_ERROR "FBINST_EXE: ${file} is not a PE executable for i386")
  endif()
  if(NOT subsystem STREQUAL "0300")
    message(FATAL_ERROR "FBINST_EXE: ${file} is not a console program")
  endif()
endfunction()

function(check_boot_archive file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "BOOT_ARCHIVE: ${file} does not exist")
  endif()
  read_hex("${file}" 0 4 signature)
  if(NOT signature STREQUAL "46424152")
    message(FATAL_ERROR "BOOT_ARCHIVE: ${file} does not begin with \"FBAR\"")
  endif()
endfunction()

if(FBINST_EXE)
  check_console_tool("${FBINST_EXE}")
  set(TOOL_PAYLOAD "${FBINST_EXE}")
  set(TOOL_PAYLOAD_KIND "real")
else()
  set(TOOL_PAYLOAD ${PAYLOAD_DIR}/fbinst.exe)
  set(TOOL_PAYLOAD_KIND "development stand-in")
endif()

if(BOOT_ARCHIVE)
  check_boot_archive("${BOOT_ARCHIVE}")
  set(ARCHIVE_PAYLOAD "${BOOT_ARCHIVE}")
  set(ARCHIVE_PAYLOAD_KIND "real")
  add_custom_target(boot_archive)
else()
  set(ARCHIVE_PAYLOAD ${PAYLOAD_DIR}/boot-archive.fba)
  set(ARCHIVE_PAYLOAD_KIND "development stand-in")
  add_custom_command(
    OUTPUT ${ARCHIVE_PAYLOAD}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-dev-archive.sh ${ARCHIVE_PAYLOAD} ${DEV_ARCHIVE_SIZE}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-dev-archive.sh
    COMMENT "Generating the development boot-file archive")
  add_custom_target(boot_archive DEPENDS ${ARCHIVE_PAYLOAD})
endif()

message(STATUS "Formatting tool payload: ${TOOL_PAYLOAD_KIND} (${TOOL_PAYLOAD})")
message(STATUS "Boot-file archive payload: ${ARCHIVE_PAYLOAD_KIND} (${ARCHIVE_PAYLOAD})")
