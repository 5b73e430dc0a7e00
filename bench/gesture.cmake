reelplay_add_bench(gesture_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gesture_bench.cpp LIBS reelplay_stroke)
target_compile_definitions(gesture_bench PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
