# The print menu: Qt-free, talks to a TextSurface and to services.
add_library(kettle_print_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/print_menu.cpp)
target_link_libraries(kettle_print_menu PUBLIC kettle_report kettle_includes PRIVATE kettle_warnings)
