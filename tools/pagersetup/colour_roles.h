// The twenty colour entries of the site settings by the part of the screen
// they colour, and the sixteen PC text colours by name.
#pragma once

#include <array>
#include <cstdint>

#include "tui/system_settings.h"

enum class PreviewKind {
    window,      // a bordered window: text on background
    shaded_box,  // a shaded pop-up: text on background, shading band
    form,        // form text on background, with a highlighted toggle field
    unused,      // not used by the editors
};

struct ColourRole {
    int entry;          // index into the colour entries
    const char* name;   // at most 20 characters
    const char* where;  // what it colours, for the message area
    // The preview of the role: the entries that colour its text, background and shading.
    PreviewKind preview;
    int text, background, shading;
};

// The roles in the order the form shows them: pairs of text and background.
const std::array<ColourRole, color_count>& colour_roles();

// "Black", "Blue", ... "White" for 0 to 15; "(other)" outside.
const char* colour_name(int colour);

// The editors' backgrounds are the eight colours 0 to 7.
inline constexpr int background_colours = 8;
constexpr bool is_background(const ColourRole& role) { return role.entry == role.background; }

// The next and the previous of the first `colours` colours (16, or 8 for a
// background), round the ends; a number outside moves to the first and last.
std::int16_t next_colour(std::int16_t colour, int colours = 16);
std::int16_t previous_colour(std::int16_t colour, int colours = 16);
