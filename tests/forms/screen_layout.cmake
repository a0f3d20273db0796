set(_screen_layers forms)
pager_test(screen_wide_tests wide LAYERS ${_screen_layers} SOURCES
  screen_layout_test.cpp screen_model_wide_test.cpp)
pager_test(screen_alpha_tests alpha LAYERS ${_screen_layers} SOURCES
  screen_layout_test.cpp screen_model_alpha_test.cpp)
