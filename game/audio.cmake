add_library(reelplay_game_audio
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Services/AudioKey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Services/AudioService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Services/SoundTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioController/AudioController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioController/SoundFeedback.cpp)
target_include_directories(reelplay_game_audio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_audio PUBLIC reelplay_audio reelplay_json reelplay_di reelplay_feedback)
