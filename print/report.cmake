add_library(kettle_report STATIC
  ${CMAKE_CURRENT_LIST_DIR}/report_lines.cpp)
target_link_libraries(kettle_report PUBLIC kettle_results kettle_calc kettle_numtext PRIVATE kettle_warnings)
