# Runs a script on a copy of the shipped content in which one media file is damaged, as an author's
# file can be: the first KEEP bytes of FROM (0: a text that is no video at all, written over the file
# after a start has found it sound, keeping its size and write time). The run must exit 0,
# its stderr must name the damaged file, and it must hold exactly ERRORS error lines, each naming it (a
# file cut short plays to where it ends, with warnings).
#   REELPLAY, CONTENT, WORK_DIR, SCRIPT   the program, the shipped content, this run's folder, the script
#   BREAK                                 the damaged file, relative to the content folder
#   FROM, KEEP                            where its bytes come from (relative to the content folder)
#   ERRORS                                how many error lines the run logs
foreach(var REELPLAY CONTENT WORK_DIR SCRIPT BREAK FROM KEEP ERRORS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BrokenMedia.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${CONTENT}/${FROM}")
  message(FATAL_ERROR "${CONTENT} has no ${FROM}: run tools/make-content first")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{SDL_AUDIODRIVER} dummy)
set(content "${WORK_DIR}/content")
include(${CMAKE_CURRENT_LIST_DIR}/CopyFolder.cmake)
copy_folder("${CONTENT}" "${content}")

if(KEEP EQUAL 0)
  # A file that goes bad after the start checked it: the start decodes what changed since the last good
  # one, so a first start on the sound copy keeps its record, and the file is then damaged in place with
  # its size and write time kept.
  execute_process(COMMAND "${REELPLAY}" --headless --content "${content}" --data-dir "${WORK_DIR}/data" --frames 1
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the first start on the sound copy failed: ${err}")
  endif()
  execute_process(COMMAND python3 -c "
import os, sys
path = sys.argv[1]
kept = os.stat(path)
os.remove(path)  # the copy may be a hard link to the shipped file: never write through it
with open(path, 'wb') as f:
    f.write(b'not a video\\n'.ljust(kept.st_size, b' '))
os.utime(path, ns=(kept.st_atime_ns, kept.st_mtime_ns))
" "${content}/${BREAK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not write the damaged ${BREAK}: ${err}")
  endif()
else()
  # The copy may be a hard link to the shipped file: remove it before writing, never write through it.
  file(REMOVE "${content}/${BREAK}")
  # CMake strings cannot hold NUL bytes: python copies the first bytes.
  execute_process(COMMAND python3 -c "import sys; open(sys.argv[2], 'wb').write(open(sys.argv[1], 'rb').read(int(sys.argv[3])))"
                          "${CONTENT}/${FROM}" "${content}/${BREAK}" "${KEEP}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not write the damaged ${BREAK}: ${err}")
  endif()
endif()

execute_process(COMMAND "${REELPLAY}" --headless --content "${content}" --data-dir "${WORK_DIR}/data"
                        --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "exit code: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run on the damaged ${BREAK} failed\n${report}")
endif()
string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${err}")
list(LENGTH errors count)
foreach(line IN LISTS errors)
  string(FIND "${line}" "${BREAK}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "an error does not name ${BREAK}: ${line}\n${report}")
  endif()
endforeach()
string(FIND "${err}" "${BREAK}" named)
if(NOT count EQUAL ERRORS OR named EQUAL -1)
  message(FATAL_ERROR "expected ${ERRORS} error lines and ${BREAK} named, found ${count}\n${report}")
endif()

file(REMOVE_RECURSE "${content}")
