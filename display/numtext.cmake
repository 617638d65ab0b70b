add_library(kettle_numtext STATIC
  ${CMAKE_CURRENT_LIST_DIR}/numtext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numtext_decimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numtext_format.cpp)
target_link_libraries(kettle_numtext PUBLIC kettle_includes PRIVATE kettle_warnings)
