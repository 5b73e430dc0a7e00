# Runs reelplay headless with --record on a script that takes a screenshot after frame SHOT_FRAME, then
# checks the file with CHECK (check_recording). REELPLAY, CHECK, WORK_DIR, CONTENT, SCRIPT, SHOT_FRAME.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${REELPLAY}" --headless --content "${CONTENT}" --data-dir "${WORK_DIR}/data"
                        --script "${SCRIPT}" --screenshot-dir "${WORK_DIR}" --record "${WORK_DIR}/run.mp4"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${rc}):\n${out}\n${err}")
endif()
if(NOT err MATCHES "done after ([0-9]+) frames")
  message(FATAL_ERROR "the run did not say how many frames it ran:\n${err}")
endif()
set(frames ${CMAKE_MATCH_1})
execute_process(COMMAND "${CHECK}" "${WORK_DIR}/run.mp4" "${WORK_DIR}/shot.png" ${SHOT_FRAME} ${frames} 0.0166666667
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE checkErr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recording is wrong:\n${out}${checkErr}\nrun:\n${err}")
endif()
message(STATUS "${out}")
