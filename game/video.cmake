# The game's video components on the engine's players.
add_library(reelplay_game_video
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Video/VideoControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Video/Streaming/MediaControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Video/Streaming/InGameMediaControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/ContentShow/VideoPlayerScreen.cpp)
target_include_directories(reelplay_game_video PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_video PUBLIC reelplay_media reelplay_promise reelplay_ui reelplay_di reelplay_game_progress)
