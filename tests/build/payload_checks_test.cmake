# The release build's payload checks on files that are, and are not, what
# they must be: a PE i386 console program and an archive beginning "FBAR".
# -DCONSOLE_EXE=a Windows console program, -DGUI_EXE=a Windows GUI program,
# -DELF_EXE=a Linux program, -DWORK=a scratch folder.
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/good.fba" "FBAR and the rest")
file(WRITE "${WORK}/bad.fba" "RAFB and the rest")
file(WRITE "${WORK}/short.fba" "FB")
file(WRITE "${WORK}/mz-only.exe" "MZ")

set(failures 0)
function(expect check file expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DCHECK=${check} -DFILE=${file}
            -P ${CMAKE_CURRENT_LIST_DIR}/check_payload.cmake
    RESULT_VARIABLE result ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(expected STREQUAL "accepted")
    set(ok FALSE)
    if(result EQUAL 0)
      set(ok TRUE)
    endif()
  else()
    string(FIND "${error}" "${expected}" at)
    set(ok FALSE)
    if(NOT result EQUAL 0 AND at GREATER_EQUAL 0)
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "${check} ${file}: expected ${expected}, got result ${result}: ${error}")
  endif()
endfunction()

expect(check_console_tool "${CONSOLE_EXE}" accepted)
expect(check_console_tool "${GUI_EXE}" "is not a console program")
expect(check_console_tool "${ELF_EXE}" "is not a Windows executable")
expect(check_console_tool "${WORK}/mz-only.exe" "is not a Windows executable")
expect(check_console_tool "${WORK}/missing.exe" "does not exist")
expect(check_boot_archive "${WORK}/good.fba" accepted)
expect(check_boot_archive "${WORK}/bad.fba" "does not begin with \"FBAR\"")
expect(check_boot_archive "${WORK}/short.fba" "does not begin with \"FBAR\"")
expect(check_boot_archive "${WORK}/missing.fba" "does not exist")
