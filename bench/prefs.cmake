reelplay_add_bench(prefs_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/prefs_bench.cpp LIBS reelplay_prefs)
