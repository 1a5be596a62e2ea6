# The program's import table names only DLLs that Windows always loads
# from its own directory: the known DLLs (the registry's KnownDLLs list) of
# every Windows from 7 to 11. Any other DLL of the import table is looked
# for beside the program first, before its first line runs, where a DLL
# planted in a download folder would be loaded in its place. And it names
# none of the DLLs that it binds late (frame/system_dlls.h) to load them
# beside the creation of the main dialog.
# -DOBJDUMP=the toolchain's objdump, -DPROGRAM=the program.
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
string(TOLOWER "${imports}" imports)
string(REPLACE "dll name: " "" imports "${imports}")
if(NOT "user32.dll" IN_LIST imports)
  message(FATAL_ERROR "no import table read from ${PROGRAM}: ${imports}")
endif()

# In KnownDLLs of Windows 7 and of Windows 10 and 11 alike; ntdll is always
# the system's own.
set(known_dlls advapi32 clbcatq comdlg32 gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz
    nsi ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32
    ws2_32)
set(bound_late ole32 oleaut32 shell32 urlmon)
foreach(dll IN LISTS imports)
  string(REGEX REPLACE "\\.dll$" "" name "${dll}")
  if(NOT name IN_LIST known_dlls)
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which is not a known DLL of Windows: "
                        "bind it late from the system directory (frame/late_bound.h)")
  endif()
  if(name IN_LIST bound_late)
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which it binds late")
  endif()
endforeach()
