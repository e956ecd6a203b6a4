# Runs the check of the layers on the tree ROOT and compares what it says
# with ROOT/expected.txt: its standard error byte for byte, nothing on its
# standard output, and exit status 1 when it says anything, 0 when not.
execute_process(COMMAND ${PYTHON} ${SCRIPT} --root ${ROOT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ ${ROOT}/expected.txt expected)
if(expected STREQUAL "")
  set(expected_status 0)
else()
  set(expected_status 1)
endif()
if(NOT errors STREQUAL expected)
  message(FATAL_ERROR "layers.py said:\n${errors}\ninstead of:\n${expected}")
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "layers.py exited with ${status}, not ${expected_status}")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "layers.py wrote on its standard output:\n${output}")
endif()
