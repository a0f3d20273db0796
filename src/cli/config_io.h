// Configuration files and the model for the subcommands: the editor's file
// reader and writer, with a one-line message where the editor shows a box.
#pragma once

#include <string>

// Reads the site settings file (zendomar.sys, current directory) without a
// word on the screen; without it the built-in settings hold.
void load_site_settings();

// The model the image is read and written for: an id of this family's model
// menu, or 0 for the menu's first model. Sets it and loads the factory
// defaults; a message when the id is not one of the menu's.
std::string select_model(int id);

// The ids the model menu offers, "97, 100, 103".
std::string model_ids();

// Reads a configuration file of this family into the image, over the factory
// defaults of the selected model, as the editor's F2 loads one, keeping the
// site's version text. Empty, or
// why it cannot be used: missing or unreadable, a directory, a name without
// this family's extension, or malformed (cut short or a field unreadable).
std::string load_config_file(const std::string& path);

// True when the name ends in this family's extension (".cfw" / ".cf8").
bool has_family_extension(const std::string& path);

// Writes the image as a configuration file, byte for byte what the editor
// saves. The target is replaced whole or not at all. Empty, or why not.
std::string save_config_file(const std::string& path);
