# Checks a release mivoro-toy.exe as users download it: no debug information, and at most
# 350 KiB (the program with its icons, the largest as PNG; the static runtime's debug information
# alone was 650 KiB), and marked terminal-server aware.
#   cmake -DPROGRAM=mivoro-toy.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P ReleaseSize.cmake
file(SIZE "${PROGRAM}" size)
math(EXPR kib "${size} / 1024")
if(size GREATER 358400)
  message(FATAL_ERROR "${PROGRAM} is ${kib} KiB, more than 350 KiB")
endif()
execute_process(COMMAND "${OBJDUMP}" -h "${PROGRAM}" OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
if(sections MATCHES "\\.debug_[a-z_]+")
  message(FATAL_ERROR "${PROGRAM} carries debug information (${CMAKE_MATCH_0})")
endif()
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
# IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE: 0x8000 of DllCharacteristics.
if(NOT status EQUAL 0 OR NOT headers MATCHES "DllCharacteristics[ \t]+0*([0-9a-fA-F]+)")
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}'s headers")
endif()
math(EXPR aware "0x${CMAKE_MATCH_1} & 0x8000")
if(aware EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} is not marked terminal-server aware (DllCharacteristics ${CMAKE_MATCH_1})")
endif()
message(STATUS "${PROGRAM}: ${kib} KiB, no debug information, terminal-server aware")
