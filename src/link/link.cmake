# The pager link: serial line and hex, trace, records, entry handshake,
# write and read protocols, clock record.
list(APPEND LAYER_SOURCES
  serial_line.cpp
  line_trace.cpp
  records.cpp
  entry.cpp
  write_protocol.cpp
  read_protocol.cpp
  clock_record.cpp
)
list(APPEND LAYER_WIDE wide/link_family.cpp)
list(APPEND LAYER_ALPHA alpha/link_family.cpp)
list(APPEND LAYER_DEFINITIONS PAGER_LINK_MASK=${PAGER_LINK_MASK})
