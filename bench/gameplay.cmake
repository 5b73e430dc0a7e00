reelplay_add_bench(gameplay_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gameplay_bench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TapScene.cpp
  LIBS reelplay_game_scenes reelplay_runtime reelplay_automation reelplay_audio)
target_compile_definitions(gameplay_bench PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# A timed run in a real window rather than a benchmark loop: the frame loop paces itself to the display.
add_executable(gameplay_window ${CMAKE_CURRENT_SOURCE_DIR}/gameplay_window.cpp ${CMAKE_CURRENT_SOURCE_DIR}/TapScene.cpp)
target_link_libraries(gameplay_window PRIVATE reelplay_game_scenes reelplay_runtime reelplay_automation reelplay_audio)
target_compile_definitions(gameplay_window PRIVATE REELPLAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
