# Episode model, player progress and its persistence.
add_library(reelplay_game_progress
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/Episode/ChapterData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/Episode/EpisodeData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/Episode/EpisodeStanding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/PlayerProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/PositionUpgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/ProgressRefresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/UnlockedItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Services/PersistantProgress/PersistantProgressService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Services/SaveLoad/ProgressProcessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.cpp
)
target_include_directories(reelplay_game_progress PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_progress PUBLIC reelplay_json reelplay_prefs reelplay_content reelplay_log reelplay_di reelplay_math)
