add_library(reelplay_game_kernel
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/GameStateMachine/GameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel/SceneManagment/SceneLoaderWithPromises.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UI/LoadingScreen/SimpleLoadingScreen.cpp)
target_include_directories(reelplay_game_kernel PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_kernel PUBLIC reelplay_context reelplay_promise reelplay_ui)
