// The configuration file dialogue: the window, the file-name prompt, saving
// and loading with their progress lines.
#pragma once

// Room for a typed name (8 characters), the extension and the terminator.
inline constexpr int file_name_size = 13;

// rdwrt 1 saves the image to a file, 0 loads one; returns the result of
// wrt_to_file or rd_from_file. The window is removed by the caller's redraw.
int file_rdwrt(int rdwrt);

// Asks the file name (8 characters) into fname (file_name_size bytes): an
// empty entry gives the family's default name, any other entry gets its
// extension. 1, or -1 on Esc.
int get_file_name(char* fname);

// Ask the name, then save or load: 1, or -1 when the name was abandoned or
// the file was not written or could not be opened.
int wrt_to_file();
int rd_from_file();

// Saves the image to `fname` (caution 8 before replacing an existing entry)
// with the progress lines: each part is written out before its line says
// "Complete", and the part that could not be written says "FAILED". The
// file is written under a temporary name and renamed into place only when
// whole and on the disk; a file that holds a password is readable by its
// owner only. 1, or -1 when refused or not written (the old file is then as
// it was, and no temporary file is left); why a file was not written goes
// to the trace and, once the terminal is given back, to standard error.
int save_config(const char* fname);

// Loads `fname` with the progress lines: 1, or -1 after error 13 when it
// cannot be opened.
int load_config(const char* fname);
