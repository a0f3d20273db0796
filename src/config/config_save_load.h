// Saving and loading a configuration file by name, with the progress lines
// of the file dialogue window.
#pragma once

// Saves the image to `fname` (caution 8 before replacing an existing entry).
// The file is written under a temporary name and renamed into place only
// when complete. 1, or -1 when refused or not written.
int save_config(const char* fname);

// Loads `fname`: 1, or -1 after error 13 when it cannot be opened.
int load_config(const char* fname);

// The progress lines: "Progress"/"Status", the rule, and for each part its
// label and "Complete".
void show_progress_header();
void show_save_step(int step, bool complete);
void show_load_step(int step, bool complete);
