# The two payloads the program carries: the formatting tool (resource
# "EXE" 133) and the boot-file archive (resource "EXE" 134). A release build
# names the real files; without them the build carries the project's
# development stand-ins: the tool built from tools/fbinst and a generated
# archive of the real archive's size.

set(FBINST_EXE "" CACHE FILEPATH "The real formatting tool fbinst.exe (empty: the stand-in)")
set(BOOT_ARCHIVE "" CACHE FILEPATH "The real boot-file archive (empty: a generated stand-in)")

set(PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payloads)
set(DEV_ARCHIVE_SIZE 113672192)

include(${CMAKE_CURRENT_LIST_DIR}/payload-checks.cmake)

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
