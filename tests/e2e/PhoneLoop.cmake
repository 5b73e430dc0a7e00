# Follows docs/content.md's walk-through "from a phone video to an idle loop" on a copy of the shipped
# content: a phone-like take (stored on its side with a display matrix, HEVC 10-bit, 60 fps, with sound)
# named as episode 1's first idle clip passes the check with a warning naming import-clip; find-loop
# --write makes the loop, which passes without one, and a scripted run plays the area on it.
#   REELPLAY   the program
#   CONTENT    the shipped content folder (with its media, from tools/make-content)
#   WORK_DIR   this run's folder, emptied first
#   SCRIPT     the script of the played run
foreach(var REELPLAY CONTENT WORK_DIR SCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PhoneLoop.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${CONTENT}/StreamingAssets/ep1/area-1-idle.mp4")
  message(FATAL_ERROR "${CONTENT} has no media: run tools/make-content first")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/footage")
set(ENV{SDL_AUDIODRIVER} dummy)
set(content "${WORK_DIR}/content")
include(${CMAKE_CURRENT_LIST_DIR}/CopyFolder.cmake)
copy_folder("${CONTENT}" "${content}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (exit code ${rc}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The take: a bright band rises and falls with the breath (3.2 s a breath) while another drifts, so the
# best loop is one breath long.
set(take "${WORK_DIR}/footage/take.mov")
run("making the take" ffmpeg -nostdin -v error -y -f lavfi
  -i "color=c=black:s=1920x1080:r=60:d=6,format=gray,geq=lum='40+if(lt(abs(Y-(540+120*sin(2*PI*T/3.2)))\\,60)+lt(abs(X-(700+200*(T-3)*(T-3)/16))\\,80)\\,150\\,0)'"
  -f lavfi -i "sine=frequency=200:duration=6:sample_rate=48000" -ac 2
  -c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p10le -c:a aac
  "${WORK_DIR}/footage/stored.mp4")
run("turning the take" ffmpeg -nostdin -v error -y -i "${WORK_DIR}/footage/stored.mp4" -c copy
  -metadata:s:v:0 rotate=270 -f mov "${take}")

set(episode "${content}/episodes/ep1/episode.json")
function(name_idle video)
  file(READ "${episode}" text)
  string(JSON text SET "${text}" episodeData girlAreas 0 pathIdleVideo "\"${video}\"")
  file(WRITE "${episode}" "${text}")
endfunction()

# Straight from the phone: it plays, so the check passes, but warns of its cost and names the fix.
file(COPY_FILE "${take}" "${content}/StreamingAssets/ep1/take.mov")
name_idle("ep1/take.mov")
run("check-content on the phone's take" "${REELPLAY}" check-content --content "${content}")
foreach(expected
    "warning: episodes/ep1/episode.json: /episodeData/girlAreas/0/pathIdleVideo: 'ep1/take.mov' is 1080 x 1920, 60 pictures a second, hevc yuv420p10le"
    "reelplay import-clip" "--role idle`"
    "has no problems")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check-content does not say '${expected}':\n${out}")
  endif()
endforeach()

# find-loop writes the loop the game plays cheaply; the check then has nothing to say of it.
run("find-loop" "${REELPLAY}" find-loop "${take}" --write "${content}/StreamingAssets/ep1/area-1-loop.mp4")
if(NOT out MATCHES "loop: pictures [0-9]+ to [0-9]+ \\([0-9.]+ s to [0-9.]+ s, 3\\.[12][0-9]* s long\\)")
  message(FATAL_ERROR "find-loop did not find the one-breath loop:\n${out}")
endif()
name_idle("ep1/area-1-loop.mp4")
run("check-content on the loop" "${REELPLAY}" check-content --content "${content}")
if(out MATCHES "warning:")
  message(FATAL_ERROR "check-content warns of the imported loop:\n${out}")
endif()

run("the run on the loop" "${REELPLAY}" --headless --content "${content}" --data-dir "${WORK_DIR}/data"
  --script "${SCRIPT}")
