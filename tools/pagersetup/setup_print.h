// pagersetup --print: the settings of the file as text, the password never shown.
#pragma once

#include <cstdio>

// Prints what `file_name` holds (or that it is missing, malformed or
// unreadable, and the built-in settings the setup program starts from).
// Returns 0 when the file was read, 1 otherwise.
int print_site_settings(const char* file_name, std::FILE* out);
