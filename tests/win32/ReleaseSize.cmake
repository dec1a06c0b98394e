# Checks a release mivoro-toy.exe as users download it: no debug information, and at most
# 700 KiB (the program with its icons; the static runtime's debug information alone was 650 KiB).
#   cmake -DPROGRAM=mivoro-toy.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P ReleaseSize.cmake
file(SIZE "${PROGRAM}" size)
math(EXPR kib "${size} / 1024")
if(size GREATER 716800)
  message(FATAL_ERROR "${PROGRAM} is ${kib} KiB, more than 700 KiB")
endif()
execute_process(COMMAND "${OBJDUMP}" -h "${PROGRAM}" OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
if(sections MATCHES "\\.debug_[a-z_]+")
  message(FATAL_ERROR "${PROGRAM} carries debug information (${CMAKE_MATCH_0})")
endif()
message(STATUS "${PROGRAM}: ${kib} KiB, no debug information")
