add_library(reelplay_game_kernel
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/GameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/GameStatesFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/State/BootstrapState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/State/LoadProgressState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/State/SceneLoadingState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/State/SceneStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Installers/BootstrapInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Installers/GameFSMInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/Installers/GameSettingsInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/SceneManagment/SceneLoaderWithPromises.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/LoadingScreen/SimpleLoadingScreen.cpp)
target_include_directories(reelplay_game_kernel PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_kernel PUBLIC
  reelplay_context reelplay_promise reelplay_ui reelplay_text reelplay_views reelplay_game_progress reelplay_game_audio)
