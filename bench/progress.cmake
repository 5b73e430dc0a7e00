reelplay_add_bench(progress_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/progress_bench.cpp LIBS reelplay_game_progress)
