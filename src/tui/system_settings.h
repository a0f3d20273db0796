// The site settings read from zendomar.sys: screen colours, version text and
// supervisor password. They are zero at program start; the settings reader
// fills them from the file, or with the built-in defaults below when the file
// is missing. (The 2400-baud flag `system_2400` is a model setting.)
#pragma once

#include <cstdint>

inline constexpr int color_count = 20;

// Colour numbers by use: 0/1 model menu, 4/5 forms, 6/7/8 caution box,
// 9/10 error and batch box, 11 batch shading, 12/13 help window,
// 14/15 read/write dialogue, 16/17 file dialogue, 18/19 defaults menu.
extern std::int16_t colors[color_count];
extern char version[6];    // up to 5 characters
extern char superpsw[11];  // 10 characters, case matters

inline constexpr std::int16_t default_colors[color_count] = {7, 0, 7, 0, 7, 0, 0, 7, 8, 0,
                                                             7, 8, 0, 7, 7, 0, 7, 0, 7, 0};
inline constexpr char default_version[] = "4.70 ";

// The build's supervisor password (ten characters), used without a settings file.
extern const char default_superpsw[11];

// colors, version and superpsw take their built-in defaults.
void load_default_settings();
