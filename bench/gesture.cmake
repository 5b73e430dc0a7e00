reelplay_add_bench(gesture_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gesture_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/gesture_human.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/TradeoffPlot.cpp
  LIBS reelplay_stroke reelplay_text SDL2_image::SDL2_image)
target_compile_definitions(gesture_bench PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
