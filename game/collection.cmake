# The gallery: its mediator, the unlocked-item registry, the item buttons and cells, and the one-time wipe.
add_library(reelplay_game_collection
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ButtonS/BaseCollectionButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ButtonS/ButtonShowCollection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ButtonS/CollectionImageButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ButtonS/CollectionVideoButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ButtonS/DiscriptionCell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ButtonS/SensetivityCellView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/CollectionMediator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/EnablerCollectionElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/ShowFinalVideoButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Collection/View/CollectionButtonAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStorage/DataClearing.cpp)
target_include_directories(reelplay_game_collection PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(reelplay_game_collection PUBLIC
  reelplay_game_video reelplay_views reelplay_widgets reelplay_text reelplay_prefs reelplay_log)
