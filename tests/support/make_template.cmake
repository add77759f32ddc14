# Recreates the template catalogue that database tests copy.
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${TOOL}" "${FOLDER}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the catalogue tool failed: ${result}")
endif()
