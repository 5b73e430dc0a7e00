# Advice on the content's clips beyond what the check refuses: clips that cost far more to play than they
# need, and loops whose wrap jumps.
add_library(reelplay_game_clip_advice ${CMAKE_CURRENT_LIST_DIR}/Content/ClipAdvice.cpp)
target_include_directories(reelplay_game_clip_advice PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_clip_advice PUBLIC reelplay_game_content reelplay_footage PRIVATE Threads::Threads)
