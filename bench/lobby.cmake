reelplay_add_bench(lobby_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lobby_bench.cpp
  LIBS reelplay_game_scenes reelplay_runtime reelplay_audio)
target_compile_definitions(lobby_bench PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
