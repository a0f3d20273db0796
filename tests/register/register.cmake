# The register's cases run against every backend this build has.
pager_test(register_tests none LAYERS register SOURCES
  backends.cpp
  free_range_test.cpp
  register_cases_test.cpp
  sqlite_faults_test.cpp
)
# The record of the image, through each family's decoders and file writer.
foreach(family wide alpha)
  pager_test(register_${family}_tests ${family} LAYERS register SOURCES
    image_record_test.cpp
  )
endforeach()
