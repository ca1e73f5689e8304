# Writes a header with the SHA-256 digest of the compiled help file: the program shows no other file.
# Run as: cmake -DHELP_FILE=... -DOUTPUT=... -P helpdigest.cmake
file(SHA256 ${HELP_FILE} digest)
set(content "#pragma once\n// Made at build time from the compiled help file.\n#define QUILBRAN_HELP_SHA256 \"${digest}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT "${previous}" STREQUAL "${content}")
  file(WRITE ${OUTPUT} "${content}")
endif()
