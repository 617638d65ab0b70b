add_library(kettle_results STATIC
  ${CMAKE_CURRENT_LIST_DIR}/results.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_lines.cpp)
target_link_libraries(kettle_results PUBLIC kettle_calc kettle_numtext PRIVATE kettle_warnings)
