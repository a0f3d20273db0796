// Messages for the user that belong on standard error (why a cradle port
// could not be used, say). While the full-screen terminal is taken they
// cannot go there: they are kept and written out once it is given back.
// Without a terminal (a command line) they are written at once.
#pragma once

#include <cstdio>
#include <string>

namespace notes {

// From now on texts are kept (the terminal backend calls it as it takes the
// terminal).
void hold();

// Writes `text` to standard error after the program's name, or keeps it
// while held; a text already kept is not kept twice.
void add(const std::string& text);

// Writes the kept texts to `out`, one a line after the program's name,
// forgets them and stops holding. The terminal backend calls it when it
// gives the terminal back.
void write_out(std::FILE* out = stderr);

}  // namespace notes
