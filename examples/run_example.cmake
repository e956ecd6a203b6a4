# Runs check on one example directory and compares its result file with
# expected-result.txt. Result-file mode always exits 0. EMULATOR, when set,
# runs a check built for another system.
file(REMOVE ${RESULT})
execute_process(
  COMMAND ${EMULATOR} ${CHECK} ${DIR}/input.txt ${DIR}/output.txt ${DIR}/answer.txt ${RESULT}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE stdout
  ERROR_VARIABLE stderr)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "check exited with ${exit_code}")
endif()
if(NOT stdout STREQUAL "" OR NOT stderr STREQUAL "")
  message(FATAL_ERROR "check wrote to the console in result-file mode: '${stdout}${stderr}'")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${RESULT} ${DIR}/expected-result.txt
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${RESULT} differs from ${DIR}/expected-result.txt")
endif()
