// Messages for the user that belong on standard error (why a cradle port
// could not be used, say). While the full-screen terminal is taken they
// cannot go there: they are kept and written out once it is given back.
// Without a terminal (a command line) they are written when the program
// ends, if nothing wrote them out before.
#pragma once

#include <cstdio>
#include <string>

namespace notes {

// Keeps `text` for later; a text already kept is not kept twice.
void add(const std::string& text);

// Forgets a kept text (one the program has said in its own words).
void forget(const std::string& text);

// Writes the kept texts to `out`, one a line after the program's name, and
// forgets them. The terminal backend calls it when it gives the terminal
// back.
void write_out(std::FILE* out = stderr);

// While the terminal is taken (the terminal backend calls hold() as it
// takes it, write_out() as it gives it back), the end of the program does
// not write the texts: the terminal's own exit hook does, once it is back.
void hold();

}  // namespace notes
