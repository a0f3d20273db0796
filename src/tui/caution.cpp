/*
 * Holds the texts of the numbered caution boxes and shows the one asked for. A caller passes a
 * number, caution_lines picks the matching table, and the popup box draws it in the caution
 * colours and yields the answer. Nothing here interprets that answer: the edit session, for one,
 * takes 'Y' or 'y' as consent and anything else as a refusal.
 */
#include "tui/caution.h"

#include <array>
#include <span>

#include "tui/popup_box.h"
#include "tui/system_settings.h"

namespace {

constexpr const char* changes_occurred = "CAUTION:   CHANGES HAVE OCCURED!!!";
constexpr const char* editing_changes = "CAUTION:   EDITING CHANGES HAVE OCCURED!!!";
// Shared by the boxes whose Y means going on; the quit and overwrite boxes word their own prompt.
constexpr const char* enter_y = "Please enter Y to continue or ";
constexpr const char* other_key = "any other key to abort";

constexpr std::array<BoxLine, 4> load_defaults{{{10, 1, changes_occurred},
                                                {4, 3, "Continue with the loading of defualt values?"},
                                                {12, 6, enter_y},
                                                {15, 7, other_key}}};
constexpr std::array<BoxLine, 4> read_pager{{{10, 1, changes_occurred},
                                             {5, 3, "Continue reading the values from the pager?"},
                                             {12, 6, enter_y},
                                             {15, 7, other_key}}};
// One text serves both directions: the edit session asks number 3 before a read with no changes
// pending and before a write to the pager.
constexpr std::array<BoxLine, 4> read_write{{{6, 1, "CAUTION: Read/Write to pager Selected!"},
                                             {13, 3, "Continue with Read/Write??"},
                                             {12, 6, enter_y},
                                             {15, 7, other_key}}};
// Esc with unsaved changes asks this one when `help_key_sel` is 0, and quit_file (7) otherwise;
// without changes it asks esc_pressed (5).
constexpr std::array<BoxLine, 4> quit_pager{{{6, 1, editing_changes},
                                             {12, 3, "Quit without saving to pager?"},
                                             {12, 6, enter_y},
                                             {15, 7, other_key}}};
constexpr std::array<BoxLine, 4> esc_pressed{{{18, 1, "ESC key Pressed!"},
                                              {11, 3, "Quit Editing Pager Parameters?"},
                                              {14, 6, "Please enter Y to Quit or "},
                                              {15, 7, other_key}}};
constexpr std::array<BoxLine, 3> power_cycle{{{6, 1, "Please Turn Pager Off then On if Entry"},
                                              {5, 3, "seems to lock up for more than 3 seconds."},
                                              {9, 7, "Please Press <Return> to Continue"}}};
constexpr std::array<BoxLine, 4> quit_file{
    {{6, 1, editing_changes}, {12, 3, "Quit without saving to File?"}, {12, 6, enter_y}, {15, 7, other_key}}};
constexpr std::array<BoxLine, 4> file_exists{{{4, 1, "CAUTION:   File You Have Selected Exists!!!"},
                                              {15, 3, "Overwrite Existing File?"},
                                              {12, 6, "Please enter Y to overwrite or "},
                                              {15, 7, other_key}}};
constexpr std::array<BoxLine, 3> unidentified{{{6, 1, "CAUTION:   Unidentified Caution Warning!!!!"},
                                               {8, 3, "Please Continue with extreme Precations"},
                                               {11, 7, "Please enter <Return> to continue"}}};

// The tables differ in length (three or four lines), so they are handed out as spans. A span owns
// nothing; it stays valid after the return because the tables have static storage, which a table
// local to this function would not.
std::span<const BoxLine> caution_lines(int caution_num) {
    switch (caution_num) {
    case 1: return load_defaults;
    case 2: return read_pager;
    case 3: return read_write;
    case 4: return quit_pager;
    case 5: return esc_pressed;
    case 6: return power_cycle;
    case 7: return quit_file;
    case 8: return file_exists;
    // An unknown number, such as 0 or 9, still gets a box, so the caller always has lines to show.
    default: return unidentified;
    }
}

}  // namespace

// Colours are read from the settings at each call, so a change to them shows in the next box.
int caution(int caution_num) {
    const BoxStyle style{colors[caution_fg], colors[caution_bg], colors[caution_shade]};
    return show_popup_box(caution_num, style, caution_lines(caution_num), BoxClose::on_key, -1);
}
