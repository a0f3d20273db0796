# A hostile pager answering the editor's read and programming dialogue.
pager_fuzzer(dialogue_wide_fuzz wide LAYERS workflow SOURCES dialogue_fuzz.cpp)
pager_fuzzer(dialogue_alpha_fuzz alpha LAYERS workflow SOURCES dialogue_fuzz.cpp)
