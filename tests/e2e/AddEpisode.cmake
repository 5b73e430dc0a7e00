# Follows docs/content.md's walk-through "add an episode" on a copy of the shipped content: episode 3's
# files copied to a fourth episode and edited as the guide's steps say, then `reelplay check-content`
# must pass and a scripted run must win the new episode's first area.
#   REELPLAY        the program
#   CONTENT         the shipped content folder (with its media, from tools/make-content)
#   WORK_DIR        this run's folder, emptied first
#   SCRIPT          the script of the played run
foreach(var REELPLAY CONTENT WORK_DIR SCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AddEpisode.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${CONTENT}/StreamingAssets/ep3/area-1-idle.mp4")
  message(FATAL_ERROR "${CONTENT} has no media: run tools/make-content first")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{SDL_AUDIODRIVER} dummy)
set(content "${WORK_DIR}/content")

include(${CMAKE_CURRENT_LIST_DIR}/CopyFolder.cmake)

function(read name out)
  file(READ "${content}/${name}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(write name text)
  file(WRITE "${content}/${name}" "${text}")
endfunction()

copy_folder("${CONTENT}" "${content}")

# 1. Copy the files.
copy_folder("${content}/episodes/ep3" "${content}/episodes/ep4")
copy_folder("${content}/StreamingAssets/ep3" "${content}/StreamingAssets/ep4")
copy_folder("${content}/pictures/ep3" "${content}/pictures/ep4")

# 2. Point the copies at the new folders.
file(GLOB clipSets RELATIVE "${content}/episodes/ep4" "${content}/episodes/ep4/video-areas/*.json")
foreach(name episode.json face.json gallery.json ${clipSets})
  read("episodes/ep4/${name}" text)
  string(REPLACE "ep3/" "ep4/" text "${text}")
  write("episodes/ep4/${name}" "${text}")
endforeach()

# 3. Give the episode its id.
read("episodes/ep4/episode.json" episode)
string(JSON episode SET "${episode}" episodeData id 4)
string(JSON episode SET "${episode}" episodeData episodeTitle "\"Episode 4 · Lakeside\"")
write("episodes/ep4/episode.json" "${episode}")

# 4. Renumber the gallery's unlock ids (3xx becomes 4xx) and name the character.
read("episodes/ep4/gallery.json" gallery)
function(renumber json out)
  set(id ${ARGN})
  string(JSON value GET "${json}" ${id})
  if(NOT value EQUAL 0)
    math(EXPR value "${value} + 100")
    string(JSON json SET "${json}" ${id} ${value})
  endif()
  set(${out} "${json}" PARENT_SCOPE)
endfunction()
foreach(list Images Videos)
  string(JSON count LENGTH "${gallery}" ${list})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    renumber("${gallery}" gallery ${list} ${i} ID)
  endforeach()
endforeach()
renumber("${gallery}" gallery startVideo ID)
renumber("${gallery}" gallery episodeVideo ID)
string(JSON gallery SET "${gallery}" Name "\"Robin\"")
string(JSON gallery SET "${gallery}" Descriprion "\"A picnic by the lake.\"")
write("episodes/ep4/gallery.json" "${gallery}")

# 5. List the episode and its gallery.
function(append name member value)
  read("${name}" json)
  string(JSON count LENGTH "${json}" ${member})
  string(JSON json SET "${json}" ${member} ${count} "\"${value}\"")
  write("${name}" "${json}")
endfunction()
append("episodes/episodes.json" episodeAssets "episodes/ep4/episode.json")
append("lobby/collection.json" allEpisodes "episodes/ep4/gallery.json")

# 6. Put it on the carousel in place of the "Coming soon" card, with its music.
read("lobby/lobby.json" lobby)
string(JSON count LENGTH "${lobby}" items)
math(EXPR last "${count} - 1")
set(placed FALSE)
foreach(i RANGE ${last})
  string(JSON id GET "${lobby}" items ${i} EpisodeId)
  if(id EQUAL 4)
    string(JSON lobby SET "${lobby}" items ${i}
      [=[{"EpisodeId": 4, "Icon": "pictures/ep4/card.png", "Title": "Robin", "EpisodeInfo": "A picnic by the lake", "VideoPath": "ep4/preview.mp4"}]=])
    set(placed TRUE)
  endif()
endforeach()
if(NOT placed)
  message(FATAL_ERROR "lobby/lobby.json has no card for episode 4 to replace")
endif()
string(JSON count LENGTH "${lobby}" audioKeys)
string(JSON lobby SET "${lobby}" audioKeys ${count} "\"Episode4\"")
write("lobby/lobby.json" "${lobby}")

# 7. Give its areas their split-video clip sets.
read("gameplay/gesture.json" gesture)
string(JSON areaCount LENGTH "${episode}" episodeData girlAreas)
math(EXPR last "${areaCount} - 1")
foreach(i RANGE ${last})
  string(JSON area GET "${episode}" episodeData girlAreas ${i} id)
  string(JSON count LENGTH "${gesture}" videoAreas)
  string(JSON gesture SET "${gesture}" videoAreas ${count}
    "{\"episode\": 4, \"area\": ${area}, \"videoAreaData\": \"episodes/ep4/video-areas/area-${area}.json\"}")
endforeach()
string(JSON count LENGTH "${gesture}" audioKeys)
string(JSON gesture SET "${gesture}" audioKeys ${count} "\"Episode4Gameplay\"")
write("gameplay/gesture.json" "${gesture}")

# 8. Its gameplay music; drag areas are optional: the first area stays a tap game.
read("gameplay/tap.json" tap)
string(JSON count LENGTH "${tap}" audioKeys)
string(JSON tap SET "${tap}" audioKeys ${count} "\"Episode4Gameplay\"")
write("gameplay/tap.json" "${tap}")

# 9. Check it.
execute_process(COMMAND "${REELPLAY}" check-content --content "${content}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "has no problems")
  message(FATAL_ERROR "check-content did not pass the new episode (exit code ${rc}):\n${out}${err}")
endif()

# 10. Play it: the new card, its first area won.
execute_process(COMMAND "${REELPLAY}" --headless --content "${content}" --data-dir "${WORK_DIR}/data"
                        --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run on the new episode failed (exit code ${rc}):\n${out}${err}")
endif()
execute_process(COMMAND "${REELPLAY}" prefs dump --data-dir "${WORK_DIR}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The saved progress holds the fourth episode with its first chapter's first point won.
set(won "\"id\":4,[^[]*\"faceVideos\":\"episodes/ep4/face.json\",\"chapters\":\\[{\"id\":1,\"backVideoPath\":\"ep4/chapter-1.mp4\",\"completed\":false,\"completedAreasCount\":1,\"points\":\\[{\"id\":1,[^}]*}[^}]*\"completed\":true}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"lastGameInfo\":{\"episodeId\":4,\"chapterId\":1,\"areaId\":1}" OR NOT out MATCHES "${won}")
  message(FATAL_ERROR "the saved progress does not hold episode 4's first area won:\n${out}${err}")
endif()

# The copies are hard links or copies of generated media: nothing to keep.
file(REMOVE_RECURSE "${content}")
