// The full-screen editor's entry: the site settings, the model, the edit
// session and the way back to the family menu program.
#pragma once

#include <string>
#include <vector>

#include "shell/program_family.h"

// The options every form of the command line takes (the editor and each
// subcommand). The command-line front declares them (add_global_options in
// cli/front.cpp); a new one is a field here and a line there.
struct ProgramOptions {
    std::string port;                // --port PATH: the cradle's serial device (the last one given)
    std::vector<std::string> ports;  // every --port given, in order (several cradles)
    std::string trace;               // --trace FILE: a trace of the serial line
    std::string register_location;   // --register PATH: the programming register; empty: the default
    bool no_register = false;        // --no-register: record nothing
    bool allow_reuse = false;        // --allow-reuse: program over cap codes another pager holds
    bool verify = false;             // --verify: the editor reads back every pager it programs
    std::string backup;              // --backup DIR: the editor saves what each pager held first
    bool show_help = false;
    bool show_version = false;
    bool list_ports = false;              // --list-ports: the machine's serial ports
    std::vector<std::string> positional;  // help selector, model id
    std::string error;                    // not empty: the command line was not understood
};

// A command-line number: leading blanks and a sign allowed, reading stops at
// the first non-digit, no digits give 0; truncated to 16 bits.
int numeric_argument(const char* text);

// From the site settings to the end of the edit session and the overlay of
// the menu program. Needs a console and keyboard; returns the exit status
// (-1 when the model menu is left with 0 and the family ends there).
int run_editor(const ProgramFamily& family, const std::vector<std::string>& positional);

// The editor, once the command-line front has set the port and opened the
// trace: terminal, run_editor, terminal (and trace) given back.
int editor_main(const ProgramFamily& family, const ProgramOptions& options);
