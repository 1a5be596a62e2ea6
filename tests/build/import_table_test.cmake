# The program's import table names none of the DLLs that it binds late
# (frame/system_dlls.h): a DLL of the import table is loaded before the
# program's first line runs, and would no longer be loaded beside the
# creation of the main dialog. -DOBJDUMP=the toolchain's objdump,
# -DPROGRAM=the program.
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
string(TOLOWER "${imports}" imports)
if(NOT imports MATCHES "user32\\.dll")
  message(FATAL_ERROR "no import table read from ${PROGRAM}: ${imports}")
endif()
foreach(dll ole32 oleaut32 shell32 urlmon)
  if(imports MATCHES "dll name: ${dll}\\.dll")
    message(FATAL_ERROR "${PROGRAM} imports ${dll}.dll, which it binds late")
  endif()
endforeach()
