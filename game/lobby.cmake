# The lobby: its mediator, panels, carousel, chapter screen, progress strip, settings, vibration, pulse and immersive mode.
add_library(reelplay_game_lobby
  ${CMAKE_CURRENT_LIST_DIR}/Common/Animation/ScaleRectTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Installers/LobbyInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gameplay/Installers/MainMenuInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Chapter/LevelProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Chapter/LevelProgressSegment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Mediators/MainMenuMediator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/ChapterPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/EpisodePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/LobbySettingsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/MainMenuPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/Views/ChapterPointView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/Views/ChapterView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/BackKey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/StatusBarController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/TextBackdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Panels/Views/CollectionView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Popups/PopupFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Scroll/EpisodeCardView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Scroll/EpisodeListBank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Scroll/EpisodeListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/Scroll/EpisodeSelectorView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/SettingsScreen/SettingsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/SettingsScreen/SliderWithLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vibration/VibrationController.cpp)
target_include_directories(reelplay_game_lobby PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_lobby PUBLIC
  reelplay_game_kernel reelplay_game_video reelplay_context reelplay_views reelplay_widgets reelplay_text reelplay_tween)
