# Writes OUTPUT: the seconds since the epoch that dated texts of the build
# (the manual pages, the changelog) carry, so two builds of one commit give
# the same files. SOURCE_DATE_EPOCH when set, else the last commit's time,
# else 0 (a tree without its history). Rewritten only when it changes.
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file> -P source_date.cmake
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _status ERROR_QUIET)
  if(NOT _status EQUAL 0 OR _epoch STREQUAL "")
    set(_epoch 0)
  endif()
endif()
file(WRITE "${OUTPUT}.new" "${_epoch}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
