# Runs one payload check: cmake -DCHECK=check_console_tool|check_boot_archive
# -DFILE=path -P check_payload.cmake. Fails as the build would.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/payload-checks.cmake)
cmake_language(CALL ${CHECK} "${FILE}")
