// The configuration file dialogue: the window, the file-name prompt, saving
// and loading.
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
