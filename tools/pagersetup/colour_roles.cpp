#include "colour_roles.h"

namespace {

constexpr const char* colour_names[16] = {
    "Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
    "Brown",     "Light Grey",    "Dark Grey", "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",    "White",
};

constexpr PreviewKind W = PreviewKind::window, S = PreviewKind::shaded_box, F = PreviewKind::form,
                      U = PreviewKind::unused;

// The error box is shaded in the form text colour (entry 4); the batch box
// shares the error box's text and background.
constexpr std::array<ColourRole, color_count> roles{{
    {0, "Menu text", "the model menu: its frame and text", W, 0, 1, 1},
    {1, "Menu background", "the model menu: its background", W, 0, 1, 1},
    {4, "Form text", "the pages: frame, labels and values", F, 4, 5, 5},
    {5, "Form background", "the pages: their background", F, 4, 5, 5},
    {6, "Caution text", "the questions (Y to go on)", S, 6, 7, 8},
    {7, "Caution background", "the questions: their background", S, 6, 7, 8},
    {8, "Caution shading", "the questions: the band left and top", S, 6, 7, 8},
    {11, "Batch box shading", "the batch questions: the band", S, 9, 10, 11},
    {9, "Error box text", "errors and notices, and the batch box", S, 9, 10, 4},
    {10, "Error box background", "errors, notices and the batch box", S, 9, 10, 4},
    {12, "Help text", "the F1 help window", W, 12, 13, 13},
    {13, "Help background", "the F1 help window: its background", W, 12, 13, 13},
    {14, "Dialogue text", "the pager read and write dialogue", W, 14, 15, 15},
    {15, "Dialogue background", "the read and write dialogue", W, 14, 15, 15},
    {16, "File box text", "the configuration file dialogue", W, 16, 17, 17},
    {17, "File box background", "the configuration file dialogue", W, 16, 17, 17},
    {18, "Defaults text", "the load-defaults menu (F2)", W, 18, 19, 19},
    {19, "Defaults background", "the load-defaults menu (F2)", W, 18, 19, 19},
    {2, "Unused (2)", "nothing: the editors do not use it", U, 2, 3, 3},
    {3, "Unused (3)", "nothing: the editors do not use it", U, 2, 3, 3},
}};

}  // namespace

const std::array<ColourRole, color_count>& colour_roles() { return roles; }

const char* colour_name(int colour) { return colour >= 0 && colour < 16 ? colour_names[colour] : "(other)"; }

std::int16_t next_colour(std::int16_t colour, int colours) {
    return static_cast<std::int16_t>(colour < 0 || colour >= colours - 1 ? 0 : colour + 1);
}

std::int16_t previous_colour(std::int16_t colour, int colours) {
    return static_cast<std::int16_t>(colour <= 0 || colour > colours - 1 ? colours - 1 : colour - 1);
}
