reelplay_add_bench(record_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/record_bench.cpp LIBS reelplay_record)
target_compile_definitions(record_bench PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
