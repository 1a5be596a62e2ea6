# The two payloads the program carries: the formatting tool (resource
# "EXE" 133) and the boot-file archive (resource "EXE" 134). A release build
# names the real files; without them the build carries our own: the Windows
# build of our formatting tool (fbinst/) and the default archive that the
# archive maker makes from a folder.

set(FBINST_EXE "" CACHE FILEPATH "A release's formatting tool fbinst.exe (empty: ours)")
set(BOOT_ARCHIVE "" CACHE FILEPATH "A release's boot-file archive (empty: our default archive)")

set(PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payloads)

include(${CMAKE_CURRENT_LIST_DIR}/payload-checks.cmake)

if(FBINST_EXE)
  check_console_tool("${FBINST_EXE}")
  set(TOOL_PAYLOAD "${FBINST_EXE}")
  set(TOOL_PAYLOAD_KIND "the release's")
else()
  set(TOOL_PAYLOAD ${PAYLOAD_DIR}/fbinst.exe)
  set(TOOL_PAYLOAD_KIND "ours, fbinst/")
endif()

if(BOOT_ARCHIVE)
  check_boot_archive("${BOOT_ARCHIVE}")
  set(ARCHIVE_PAYLOAD "${BOOT_ARCHIVE}")
  set(ARCHIVE_PAYLOAD_KIND "the release's")
  add_custom_target(boot_archive)
else()
  # Made by fbinst/CMakeLists.txt from the default archive's folder.
  set(ARCHIVE_PAYLOAD ${DEFAULT_ARCHIVE})
  set(ARCHIVE_PAYLOAD_KIND "default, made by the archive maker")
  add_custom_target(boot_archive DEPENDS default_archive)
endif()

message(STATUS "Formatting tool payload: ${TOOL_PAYLOAD_KIND} (${TOOL_PAYLOAD})")
message(STATUS "Boot-file archive payload: ${ARCHIVE_PAYLOAD_KIND} (${ARCHIVE_PAYLOAD})")
