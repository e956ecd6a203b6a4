cmake_minimum_required(VERSION 3.25)

# Fails unless cpack makes the Windows organisers' zip with every program
# and its README at the top of the zip's folder. Called with CPACK (the
# cpack program), CONFIG (the build's CPackConfig.cmake) and OUT (a
# directory of its own for the package).
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${OUT} RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
file(GLOB zips ${OUT}/*.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zip in ${OUT}, found: ${zips}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} RESULT_VARIABLE failed OUTPUT_VARIABLE entries)
if(failed)
  message(FATAL_ERROR "cannot list ${zips}")
endif()
string(REGEX REPLACE "\n$" "" entries "${entries}")
string(REPLACE "\n" ";" entries "${entries}")
get_filename_component(folder ${zips} NAME_WLE)
foreach(file check.exe check-kattis.exe check-cms.exe check-ejudge.exe check-input.exe README.txt)
  if(NOT "${folder}/${file}" IN_LIST entries)
    message(FATAL_ERROR "${zips} lacks ${folder}/${file}; it holds: ${entries}")
  endif()
endforeach()
message(STATUS "${zips}: ${entries}")
