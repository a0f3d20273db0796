// The site settings read from zendomar.sys: screen colours, version text and
// supervisor password. They are zero at program start; the settings reader
// fills them from the file, or with the built-in defaults below when the file
// is missing. (The 2400-baud flag `system_2400` is a model setting.)
#pragma once

#include <cstdint>

inline constexpr int color_count = 20;

// The colour entries by use: `colors[form_fg]`. Foreground and background
// are a window's text colours, shading the block band of a shaded pop-up.
// Entries 2 and 3 are not used.
enum ColorRole : int {
    model_menu_fg = 0,
    model_menu_bg = 1,
    form_fg = 4,  // page frame, labels and values; a highlighted field's background; error box shading
    form_bg = 5,  // also a highlighted field's foreground
    caution_fg = 6,
    caution_bg = 7,
    caution_shade = 8,
    error_fg = 9,   // the error box and the batch-programming box
    error_bg = 10,  // the error box and the batch-programming box
    batch_shade = 11,
    help_fg = 12,
    help_bg = 13,
    dialogue_fg = 14,  // the pager read/write dialogue window
    dialogue_bg = 15,
    file_dialogue_fg = 16,  // the configuration file dialogue window
    file_dialogue_bg = 17,
    defaults_menu_fg = 18,  // the load-defaults menu window
    defaults_menu_bg = 19,
};
extern std::int16_t colors[color_count];
extern char version[6];    // up to 5 characters
extern char superpsw[11];  // 10 characters, case matters

inline constexpr std::int16_t default_colors[color_count] = {7, 0, 7, 0, 7, 0, 0, 7, 8, 0,
                                                             7, 8, 0, 7, 7, 0, 7, 0, 7, 0};
// The project's version (platform/program_version.h), padded to five.
inline constexpr char default_version[] = "4.70 ";

// The build's supervisor password (ten characters), used without a settings file.
extern const char default_superpsw[11];

// colors, version and superpsw take their built-in defaults.
void load_default_settings();
