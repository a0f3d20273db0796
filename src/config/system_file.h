// The site settings file <name>.sys in the current directory (zendomar.sys):
// version text, supervisor password, screen colours, 2400-baud flag. Read
// once at start-up; the programs never write it.
#pragma once

#include <cstddef>

#include "config/text_scanner.h"

// Reads "<array>.sys" into version, superpsw, colors and system_2400 and
// returns 1. A file that ends (or stops reading) before its last field is
// damaged: a notice naming it, a key, and the built-in value for every field
// not read. When it cannot be opened: the notice, a key, the built-in
// defaults (system_2400 left as it was), -1.
int read_sys_file(const char* array);

// The same without a word on the screen (for the subcommands, which have
// none): 1 read, -1 when it cannot be opened (the built-in defaults then).
int load_sys_file(const char* array);

// The fields of a settings file in order: the version word (a longer one is
// cut to five characters), ten password codes stored last character first
// (low 8 bits), twenty colours of at most two characters, the flag. Reading
// stops at the first field that cannot be read; the fields not read keep
// their values. Returns the number of fields read (0..32). system_2400 is
// then forced to 1; `stored_flag`, when given, gets the flag as the file
// held it (left alone when the field was not read).
int read_sys_fields(TextScanner& in, int* stored_flag = nullptr);

// The same from a memory buffer (for tests and the fuzzer).
int read_sys_text(const void* data, std::size_t size);
