# The About and memory boxes; included from this folder's CMakeLists.txt.
add_library(magview_infoboxes STATIC ${CMAKE_CURRENT_LIST_DIR}/infoboxes.cpp)
target_link_libraries(magview_infoboxes PUBLIC magview_framework magview_common)
