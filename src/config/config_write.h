// Writing the image as a configuration file, with no question and no
// progress line (the file dialogue that asks and shows is the forms' layer's,
// forms/config_dialogue.h).
#pragma once

#include <string>

#include "platform/files.h"

// How a configuration file of the image is to be readable: by its owner
// only when it holds a password.
files::Access access_for_image();

// Writes the image as a configuration file at `path`, replacing what is
// there atomically. 1, or -1 when it could not be written, with why in
// words in `why` when given.
int write_config_file(const char* path, std::string* why = nullptr);
