set(_session_layers shell)
pager_test(edit_session_wide_tests wide LAYERS ${_session_layers} SOURCES edit_session_test.cpp)
pager_test(edit_session_alpha_tests alpha LAYERS ${_session_layers} SOURCES edit_session_test.cpp)
