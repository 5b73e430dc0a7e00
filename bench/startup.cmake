reelplay_add_bench(startup_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp
  LIBS reelplay_game_scenes reelplay_game_content reelplay_runtime reelplay_audio)
target_compile_definitions(startup_bench PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
