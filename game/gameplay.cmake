# The gameplay scenes: video direction, the tap, drag and gesture games, the mediator, win popup and panels.
add_library(reelplay_game_gameplay
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Installers/GestureGameplayInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Installers/GestureSplitVideoGameplayInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Installers/TapGameplayInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/MiniGame/Drag/DragMiniGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/MiniGame/Gesture/GestureGameplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/MiniGame/Gesture/GestureScoreText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/MiniGame/GestureSplitVideo/GestureSplitVideoGameplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/MiniGame/Tap/GameplayProgressBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/MiniGame/Tap/SimpleTapGameplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Video/GameplayMultyVideoControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Video/GameplayVideoControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Mediators/GameplayUiMediator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Mediators/PopupWinGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Mediators/WinPopupCollectionItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/GestureGameplayPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/TapGameplayPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/VideoControlPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vibration/VibrationSetter.cpp)
target_include_directories(reelplay_game_gameplay PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_gameplay PUBLIC
  reelplay_game_kernel reelplay_game_video reelplay_context reelplay_views reelplay_widgets reelplay_text
  reelplay_tween reelplay_feedback reelplay_stroke
  # the settings overlay's panel and rows
  reelplay_game_lobby)
