set(_help_layers forms)
pager_test(help_texts_wide_tests wide LAYERS ${_help_layers} SOURCES
  help_texts_test.cpp help_texts_wide_test.cpp)
pager_test(help_texts_alpha_tests alpha LAYERS ${_help_layers} SOURCES
  help_texts_test.cpp help_texts_alpha_test.cpp)
