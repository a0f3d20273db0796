// Messages for the user that belong on standard error but cannot go there
// while the full-screen terminal is taken (why a cradle port could not be
// used, say): they are kept and written out once the terminal is given back.
#pragma once

#include <cstdio>
#include <string>

namespace notes {

// Keeps `text` for later; a text already kept is not kept twice.
void add(const std::string& text);

// Writes the kept texts to `out`, one a line after the program's name, and
// forgets them. The terminal backend calls it when it gives the terminal back.
void write_out(std::FILE* out = stderr);

}  // namespace notes
