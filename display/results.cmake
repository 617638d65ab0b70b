add_library(kettle_results STATIC
  ${CMAKE_CURRENT_LIST_DIR}/display_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_lines.cpp)
target_link_libraries(kettle_results PUBLIC kettle_calc kettle_numtext PRIVATE kettle_warnings)
