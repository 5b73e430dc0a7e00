# The preview command's code is linked in: the benchmarks play files the way `reelplay play` does.
reelplay_add_bench(media_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media_bench.cpp ${PROJECT_SOURCE_DIR}/app/Play.cpp
  LIBS reelplay_media reelplay_runtime reelplay_cli)
