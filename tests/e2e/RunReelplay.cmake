# Runs reelplay once in a fresh work folder and checks how it ended. Lists are passed joined by '|'.
#   REELPLAY, WORK_DIR, EXIT            the program, its folder (emptied first), the exit code wanted
#   ARGS                                arguments; --data-dir WORK_DIR/data is added
#   MAKE_PREFS, PREFS                   preferences written first, as KEY|TYPE|VALUE|...
#   STDERR                              a regular expression stderr must match
#   STDOUT_FILE                         stdout must equal this file; otherwise it must be empty
#   FILES, NO_FILES                     PNG files (relative to WORK_DIR) that must or must not exist
#   UNSET_ENV                           environment variables the run goes without
#   THEN, THEN_STDOUT                   arguments of a second run on the same data folder, which must exit 0,
#                                       and a regular expression its stdout must match
foreach(var REELPLAY WORK_DIR EXIT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunReelplay.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{SDL_AUDIODRIVER} dummy)
string(REPLACE "|" ";" unset "${UNSET_ENV}")
foreach(variable IN LISTS unset)
  unset(ENV{${variable}})
endforeach()

if(PREFS)
  string(REPLACE "|" ";" prefs "${PREFS}")
  execute_process(COMMAND "${MAKE_PREFS}" "${WORK_DIR}/data" ${prefs} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not prepare the preferences (${rc}): ${err}")
  endif()
endif()

string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${REELPLAY}" ${args} --data-dir "${WORK_DIR}/data"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "exit code: ${rc}\nstdout:\n${out}\nstderr:\n${err}")

if(NOT "${rc}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "expected exit code ${EXIT}\n${report}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}'\n${report}")
endif()
if(STDOUT_FILE)
  file(READ "${STDOUT_FILE}" wanted)
else()
  set(wanted "")
endif()
if(NOT out STREQUAL wanted)
  message(FATAL_ERROR "stdout differs from what was expected:\n${wanted}\n${report}")
endif()

string(REPLACE "|" ";" files "${FILES}")
foreach(name IN LISTS files)
  if(NOT EXISTS "${WORK_DIR}/${name}")
    message(FATAL_ERROR "${name} was not written\n${report}")
  endif()
  file(READ "${WORK_DIR}/${name}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "89504e47")
    message(FATAL_ERROR "${name} is not a PNG file (starts with ${magic})\n${report}")
  endif()
endforeach()
string(REPLACE "|" ";" absent "${NO_FILES}")
foreach(name IN LISTS absent)
  if(EXISTS "${WORK_DIR}/${name}")
    message(FATAL_ERROR "${name} should not have been written\n${report}")
  endif()
endforeach()

if(THEN)
  string(REPLACE "|" ";" thenArgs "${THEN}")
  execute_process(COMMAND "${REELPLAY}" ${thenArgs} --data-dir "${WORK_DIR}/data"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "second run\nexit code: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the second run failed\n${report}")
  endif()
  if(DEFINED THEN_STDOUT AND NOT out MATCHES "${THEN_STDOUT}")
    message(FATAL_ERROR "the second run's stdout does not match '${THEN_STDOUT}'\n${report}")
  endif()
endif()
