# Runs the host on a script and checks its exit code and what it printed:
#   cmake -DHOST=... -DMODULE=... -DREGISTRY=... -DSCRIPT=... -DCODE=n
#         [-DMATCH=regex] [-DFORBID=regex] -P ExitCode.cmake
execute_process(
  COMMAND ${HOST} --registry ${REGISTRY} --module ${MODULE} ${SCRIPT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
set(all "${output}${errors}")
message("${all}")
if(NOT result STREQUAL CODE)
  message(FATAL_ERROR "exit code ${result}, expected ${CODE}")
endif()
if(DEFINED MATCH AND NOT all MATCHES "${MATCH}")
  message(FATAL_ERROR "the output does not match ${MATCH}")
endif()
if(DEFINED FORBID AND all MATCHES "${FORBID}")
  message(FATAL_ERROR "the output matches ${FORBID}")
endif()
