# Fails unless PROGRAM's resource section, listed by RESOURCE_COMPILER, holds the form
# TFORM1 as RCDATA and MAINICON as an icon group.
execute_process(COMMAND ${RESOURCE_COMPILER} -i ${PROGRAM} -O rc
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RESOURCE_COMPILER} cannot read ${PROGRAM}: ${status}")
endif()
foreach(entry "\"TFORM1\" RCDATA" "\"MAINICON\" 14 /\\* RT_GROUP_ICON \\*/")
  if(NOT listing MATCHES "\n${entry}\n")
    message(FATAL_ERROR "${PROGRAM} has no resource ${entry}")
  endif()
endforeach()
