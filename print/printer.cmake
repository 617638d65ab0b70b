# The print menu: Qt-free, talks to a TextSurface and to services.
add_library(kettle_print_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/print_menu.cpp)
target_link_libraries(kettle_print_menu PUBLIC kettle_report kettle_includes PRIVATE kettle_warnings)

# Where report characters land on the page: Qt-free.
add_library(kettle_printer_layout STATIC
  ${CMAKE_CURRENT_LIST_DIR}/printer_layout.cpp)
target_link_libraries(kettle_printer_layout PUBLIC kettle_numtext kettle_includes PRIVATE kettle_warnings)

# What became of a print, in words; PDF names; no Qt, no spooler.
add_library(kettle_print_delivery STATIC
  ${CMAKE_CURRENT_LIST_DIR}/delivery.cpp)
target_link_libraries(kettle_print_delivery PUBLIC kettle_includes PRIVATE kettle_warnings)

# The print job and the hard copy through Qt PrintSupport, handed to the
# CUPS spooler through libcups.
if(KETTLE_BUILD_GUI)
  find_package(Cups REQUIRED)
  add_library(kettle_spooler STATIC
    ${CMAKE_CURRENT_LIST_DIR}/spooler.cpp)
  target_link_libraries(kettle_spooler
    PUBLIC kettle_print_delivery kettle_includes PRIVATE Cups::Cups kettle_warnings)

  add_library(kettle_printer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/printer.cpp)
  target_link_libraries(kettle_printer
    PUBLIC kettle_printer_layout kettle_print_delivery kettle_includes
           Qt6::PrintSupport Qt6::Widgets Qt6::Gui
    PRIVATE kettle_spooler kettle_warnings)
endif()

# kettle-calc --pdf: the report through the print job into a PDF file.
if(KETTLE_BUILD_GUI)
  add_library(kettle_pdf_report STATIC ${CMAKE_CURRENT_LIST_DIR}/pdf_report.cpp)
  target_link_libraries(kettle_pdf_report PUBLIC kettle_includes PRIVATE kettle_printer kettle_warnings)
else()
  add_library(kettle_pdf_report STATIC ${CMAKE_CURRENT_LIST_DIR}/pdf_report_unavailable.cpp)
  target_link_libraries(kettle_pdf_report PUBLIC kettle_includes PRIVATE kettle_warnings)
endif()
