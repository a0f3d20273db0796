# A hostile pager answering the editor's read and programming dialogue.
pager_fuzzer(dialogue_wide_fuzz wide LAYERS dialogue SOURCES dialogue_fuzz.cpp)
pager_fuzzer(dialogue_alpha_fuzz alpha LAYERS dialogue SOURCES dialogue_fuzz.cpp)
