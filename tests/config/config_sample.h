// A sample configuration per family: factory defaults of one model with
// addresses, messages, password, codes and two options changed, and the
// file that configuration saves as (tests/config/golden).
#pragma once

#include <string>

// The program as freshly started on the family's first model, with the
// factory defaults loaded (version text "4.70 ").
void start_program();
// start_program() and then the sample changes.
void set_up_sample();
// The golden file's name in GOLDEN_DIR: "sample" and the extension.
std::string sample_file();
