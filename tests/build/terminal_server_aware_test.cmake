# The program and the formatting tool are marked terminal-server aware
# (IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE), so that a terminal
# server gives them its own Windows directory, the one that tells the system
# disks, and not a private copy of the user's. -DOBJDUMP=the toolchain's
# objdump, -DPROGRAMS=the executables.
foreach(program ${PROGRAMS})
  execute_process(COMMAND "${OBJDUMP}" -p "${program}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${program}")
  endif()
  if(NOT dump MATCHES "DllCharacteristics[ \t]+([0-9a-fA-F]+)")
    message(FATAL_ERROR "no DllCharacteristics read from ${program}")
  endif()
  math(EXPR aware "0x${CMAKE_MATCH_1} & 0x8000")
  if(aware EQUAL 0)
    message(FATAL_ERROR "${program} is not terminal-server aware (0x${CMAKE_MATCH_1})")
  endif()
endforeach()
