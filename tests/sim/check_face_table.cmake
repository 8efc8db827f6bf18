# cmake -DPROGRAM=<make_face_table> -DOUTPUT=<file> -DCARRIED=<sim/face_table.bin>
#       -P check_face_table.cmake
# The program counts the table anew; its bytes must be the carried ones.
execute_process(COMMAND ${PROGRAM} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${CARRIED}
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${OUTPUT} differs from the carried ${CARRIED}")
endif()
