list(APPEND LAYER_SOURCES config_dialogue.cpp defaults_menu.cpp)
