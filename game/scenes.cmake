add_library(reelplay_game_scenes
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/ContentReloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/SaveProblemNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/GameLauncher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/GameScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/GameplayPieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/GameplayScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/GestureScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/LobbyChapter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/LobbyCollection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/LobbyDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/LobbyMainMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/LobbyScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/ProblemScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/SceneKit.cpp)
target_include_directories(reelplay_game_scenes PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_scenes PUBLIC reelplay_game_kernel reelplay_game_lobby reelplay_game_collection reelplay_game_content reelplay_game_gameplay reelplay_game_video reelplay_text reelplay_views reelplay_widgets)
