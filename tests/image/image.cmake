# One executable per family; the address, text and table checks run in both.
set(_image_shared_tests codec_checks.cpp decoder_checks.cpp addresses_test.cpp texts_test.cpp)
pager_test(image_wide_tests wide LAYERS image SOURCES wide_codec_test.cpp ${_image_shared_tests})
pager_test(image_alpha_tests alpha LAYERS image SOURCES alpha_codec_test.cpp ${_image_shared_tests})
