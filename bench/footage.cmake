reelplay_add_bench(footage_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/footage_bench.cpp LIBS reelplay_footage)
