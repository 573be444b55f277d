# Fails when the text of FOLDER appears anywhere in the file PROGRAM.
# cmake -DPROGRAM=<file> -DFOLDER=<path> -P check_no_folder_in_program.cmake
file(READ "${PROGRAM}" bytes HEX)
string(HEX "${FOLDER}" needle)
string(FIND "${bytes}" "${needle}" at)
if(NOT at EQUAL -1)
  math(EXPR offset "${at} / 2")
  message(FATAL_ERROR "${PROGRAM} names ${FOLDER} (first at byte ${offset})")
endif()
