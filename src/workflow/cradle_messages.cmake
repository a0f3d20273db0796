# The messages between the parent of the cradles and each cradle's worker.
list(APPEND LAYER_SOURCES cradle_messages.cpp)
list(APPEND LAYER_LIBRARIES nlohmann_json::nlohmann_json)
