// Saving and loading a configuration file by name, with the progress lines
// of the file dialogue window.
#pragma once

// Saves the image to `fname` (caution 8 before replacing an existing entry)
// with the progress lines: each part is written out before its line says
// "Complete", and the part that could not be written says "FAILED". The
// file is written under a temporary name and renamed into place only when
// whole and on the disk; a file that holds a password is readable by its
// owner only. 1, or -1 when refused or not written (the old file is then as
// it was, and no temporary file is left).
int save_config(const char* fname);

// The same without a question or a progress line: writes the image as a
// configuration file at `path`, replacing what is there atomically. 1, or
// -1 when it could not be written.
int write_config_file(const char* path);

// Loads `fname`: 1, or -1 after error 13 when it cannot be opened.
int load_config(const char* fname);

// The progress lines: "Progress"/"Status", the rule, and for each part its
// label and "Complete".
void show_progress_header();
void show_save_step(int step, bool complete);
void show_load_step(int step, bool complete);
