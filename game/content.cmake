# The content check: authored JSON against what the game reads, and the media it names.
add_library(reelplay_game_content
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentCheckerGallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentCheckerGameplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentCheckerGestures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentCheckerLobby.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentCheckerSplitVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/LobbyLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentChecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/ContentProblem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/MediaProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/FileFacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Content/MediaStamps.cpp)
target_include_directories(reelplay_game_content PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_content PUBLIC reelplay_game_kernel reelplay_game_gameplay reelplay_game_progress reelplay_game_audio reelplay_content reelplay_json reelplay_log reelplay_stroke
  reelplay_media reelplay_audio SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
