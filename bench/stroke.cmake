reelplay_add_bench(stroke_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/stroke_bench.cpp LIBS reelplay_runtime reelplay_stroke)
