# A registry that lost one class's InprocServer32 key is not taken for a
# registered module: the host registers the module again and the script runs.
#   cmake -DHOST=... -DMODULE=... -DREGISTRY=... -DSCRIPT=... -DPROGID=... -P LostClassKey.cmake
file(REMOVE ${REGISTRY})
execute_process(COMMAND ${HOST} --registry ${REGISTRY} --module ${MODULE} register RESULT_VARIABLE result)
if(NOT result STREQUAL 0)
  message(FATAL_ERROR "registering failed: ${result}")
endif()
file(READ ${REGISTRY} text)
string(REGEX MATCH "\\\\${PROGID}\\\\CLSID\\][\r\n]+@=\"({[0-9A-F-]+})\"" found "${text}")
if(NOT found)
  message(FATAL_ERROR "the registry holds no CLSID of ${PROGID}")
endif()
set(clsid ${CMAKE_MATCH_1})
string(REGEX REPLACE "\\[[^]\r\n]*\\\\CLSID\\\\${clsid}\\\\InprocServer32\\][\r\n]+@=\"[^\"\r\n]*\"[\r\n]*" "" lost
       "${text}")
if(lost STREQUAL text)
  message(FATAL_ERROR "the registry holds no InprocServer32 key of ${clsid}")
endif()
file(WRITE ${REGISTRY} "${lost}")
execute_process(
  COMMAND ${HOST} --registry ${REGISTRY} --module ${MODULE} ${SCRIPT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result STREQUAL 0)
  message(FATAL_ERROR "exit code ${result}, expected 0")
endif()
if(NOT "${errors}" MATCHES "kadref-host: registered")
  message(FATAL_ERROR "the host did not register the module again")
endif()
