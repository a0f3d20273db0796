# Work orders: an order file of one pager per row, checked before any pager.
find_library(CSV_LIBRARY NAMES csv REQUIRED)
find_path(CSV_INCLUDE_DIR csv.h REQUIRED)
list(APPEND LAYER_SOURCES
  order_command.cpp
  order_file.cpp
  order_report.cpp
  order_rows.cpp
  work_order.cpp
)
list(APPEND LAYER_LIBRARIES ${CSV_LIBRARY})
