/*
 * Turns an error number into a pop-up box and returns the key that closed it. error_lines picks a
 * fixed table of positioned texts, and error_msg passes it with the error colours to
 * show_popup_box, which draws the box, rings the bell, waits and puts the screen back. The colours
 * are read from the shared settings at each call, so the settings have to be loaded before the
 * first box: while they are zero, text and background are both black. A new number needs a table
 * and a case in error_lines, otherwise it shows the unidentified text.
 */
#include "tui/error_msg.h"

#include <array>
#include <span>

#include "tui/popup_box.h"
#include "tui/system_settings.h"

namespace {

// First half of a prompt that runs over rows 6 and 7. It is followed by previous_value in e0, e1
// and e3 but by "to continue." in e5, so a new wording has to fit both endings.
constexpr const char* reenter_return = "Please re-enter or Press <Return>";
constexpr const char* previous_value = "for previous value";
// The box does not check which key was pressed: any key closes it, and the caller has to tell
// <ESC> from <Return> by the code error_msg returns.
constexpr const char* return_or_esc = "<Return> to continue or <ESC> to Abort:";
constexpr const char* press_return = "Please Press <Return> to continue:";
constexpr const char* check_connections = "Please Check All Connections";
// The blink bit (128) with foreground 0, black. Being at least 0, it makes show_popup_box switch
// the text colour, which the default of -1 does not.
constexpr int black_blinking = 128;

// Positions count from the box's inside. The box covers columns 16 to 66 and rows 6 to 13; the
// shading takes two columns and one row of that, which leaves columns 18 to 66 and rows 7 to 13,
// or 49 by 7. Row 7 is therefore the last one, and a text there must end before column 49 so that
// the window does not scroll.
constexpr std::array<BoxLine, 4> e0{{{5, 1, "Must Enter a Valid Address for Address 1"},
                                     {12, 3, "Valid Range is 8 to 2097151"},
                                     {9, 6, reenter_return},
                                     {15, 7, previous_value}}};
constexpr std::array<BoxLine, 4> e1{{{3, 1, "Number out of range or not a multiple of eight"},
                                     {4, 3, "Valid range is: 0 to clear  or  8 to 2097151"},
                                     {9, 6, reenter_return},
                                     {15, 7, previous_value}}};
constexpr std::array<BoxLine, 4> e2{{{10, 1, "Previous Address out of range"},
                                     {10, 3, "or is not a multiple of eight"},
                                     {9, 6, "Please re-enter Address Before "},
                                     {15, 7, "Changing the Subaddress"}}};
constexpr std::array<BoxLine, 4> e3{{{10, 1, "Duplicate Address Field Entered."},
                                     {4, 3, "Valid Range is: 0 to clear or 8 to 2097151"},
                                     {9, 6, reenter_return},
                                     {15, 7, previous_value}}};
// The colour set before the second line stays in force for the third, so the prompt blinks too. It
// ends with the box, when the saved attribute is restored.
constexpr std::array<BoxLine, 3> e4{{{5, 1, "ABNORMAL ERROR OCCURED ON TOGGLE FIELD!"},
                                     {13, 3, "Procede With Caution!!!!!!", black_blinking},
                                     {8, 7, "Please Press <Return> to continue:"}}};
constexpr std::array<BoxLine, 4> e5{{{6, 1, "Passwords Did not Match or was Aborted"},
                                     {10, 3, "Old Password is still in effect."},
                                     {9, 6, reenter_return},
                                     {18, 7, "to continue."}}};
constexpr std::array<BoxLine, 4> e6{{{13, 1, "Passwords Did Not Match!"},
                                     {12, 3, "Please Try Again (3 tries)."},
                                     {11, 6, "Please re-enter or Press <ESC>"},
                                     {19, 7, "to continue."}}};
constexpr std::array<BoxLine, 3> e7{
    {{14, 1, "Pager Connection Error!"}, {11, 3, check_connections}, {5, 7, return_or_esc}}};
constexpr std::array<BoxLine, 3> e8{
    {{14, 1, "Pager Read/Write Error!"}, {11, 3, check_connections}, {5, 7, return_or_esc}}};
constexpr std::array<BoxLine, 3> e9{{{8, 1, "Wrong Pager or this pager is LOCKED."},
                                     {5, 3, "Please Use correct Pager or change Programs"},
                                     {5, 7, return_or_esc}}};
// The warning in row 3 is 49 characters long and starts in column 1, so it fills the row exactly;
// one more character would run into row 4.
constexpr std::array<BoxLine, 5> e10{{{13, 1, "INVALID PASSWORD ENTERED"},
                                      {1, 3, "WARNING: Pager Will Lock Up After Three Attempts."},
                                      {10, 4, "After the Pager locks up, it can only"},
                                      {10, 5, "be repaired by the factory."},
                                      {8, 7, press_return}}};
constexpr std::array<BoxLine, 4> e11{{{11, 1, "Com Port 1 Not Responding!"},
                                      {11, 3, "Can NOT Program The Pager!"},
                                      {10, 5, "Please Check ALL Connections"},
                                      {8, 7, press_return}}};
constexpr std::array<BoxLine, 3> e12{
    {{14, 1, "Invalid Inhibit Code!"}, {11, 3, "Please Re-Enter a Valid Code"}, {8, 7, press_return}}};
constexpr std::array<BoxLine, 3> e13{
    {{17, 1, "File Not Found OR"}, {9, 3, "Unable to open file for processing"}, {8, 7, press_return}}};
constexpr std::array<BoxLine, 4> e14{{{17, 1, "File Not Written"},
                                      {7, 3, "Changes Have NOT been saved to Disk"},
                                      {7, 5, "and are ONLY VALID for this Session!"},
                                      {8, 7, press_return}}};
// The text in row 5 also takes the full 49 columns and has no room to grow.
constexpr std::array<BoxLine, 4> e15{{{14, 1, "Can Not Change This Field"},
                                      {6, 3, "Due to the Primary or Secondary Setting!"},
                                      {1, 5, "Please see the Pager Manual for Allowed Settings!"},
                                      {8, 7, press_return}}};
// No key is asked for here because this box closes by itself; see defaults_notice.
constexpr std::array<BoxLine, 2> e16{
    {{5, 1, "Factory Defaults will be Displayed!"}, {5, 7, " Please wait, setting up defaults."}}};
// The three middle lines are wider than the box; they go to row 3 and wrap
// over one another there, as they always have.
constexpr std::array<BoxLine, 5> e17{{{5, 1, "Printer Error Has Occurred!"},
                                      {1, 3, "Please reset the Printer and make sure all connections "},
                                      {2, 3, "are secure.  Please consult the Users' Manual for more "},
                                      {3, 3, "information on using this program with a printer.  "},
                                      {12, 7, "Press any Key to Continue:"}}};
// These texts are centred by blanks inside the strings, not by x. The last one starts in column 12
// and is 36 characters long with its trailing blanks, so it ends in column 47, still clear of the
// last cell.
constexpr std::array<BoxLine, 4> e18{{{1, 1, "     Abnormal Model Error has Occured!   "},
                                      {1, 3, "   You have decided to exit this editor. "},
                                      {1, 5, "         Model has not been set          "},
                                      {12, 7, "Press any Key to Continue:          "}}};
// The all-blank line in row 5 changes nothing visible, since the window has just been cleared in
// the same colours.
constexpr std::array<BoxLine, 5> e19{{{1, 1, "         RESERVED CAP CODES SELECTED !     "},
                                      {1, 3, "       CODES 2018536 through 2018543 are   "},
                                      {1, 4, "       reserved for the pager's test code. "},
                                      {1, 5, "                                           "},
                                      {12, 7, "Press any Key to Continue:   "}}};
// Shown for every number without a table, negative ones included. close_file relies on this: its
// error 20 has no case below.
constexpr std::array<BoxLine, 3> unidentified{{{12, 1, "Unidentified Error Has Occured."},
                                               {11, 3, "Please continue with caution."},
                                               {8, 7, press_return}}};

// The tables differ in length, from two to five lines, so they are returned as spans. A span only
// points at its table, which is sound here because the tables are constants that last as long as
// the program.
std::span<const BoxLine> error_lines(int err_num) {
    switch (err_num) {
    case 0: return e0;
    case 1: return e1;
    case 2: return e2;
    case 3: return e3;
    case 4: return e4;
    case 5: return e5;
    case 6: return e6;
    case 7: return e7;
    case 8: return e8;
    case 9: return e9;
    case 10: return e10;
    case 11: return e11;
    case 12: return e12;
    case 13: return e13;
    case 14: return e14;
    case 15: return e15;
    case 16: return e16;
    case 17: return e17;
    case 18: return e18;
    case 19: return e19;
    default: return unidentified;
    }
}

// The number of the one box that closes after a second instead of on a key. It has to stay equal
// to the case that returns e16.
constexpr int defaults_notice = 16;

}  // namespace

int error_msg(int err_num) {
    // The shading takes the form's foreground, not an entry of its own, so changing form_fg also
    // changes this box. With the default colours this gives black text on 7 with shading 7.
    const BoxStyle style{colors[error_fg], colors[error_bg], colors[form_fg]};
    const BoxClose close = err_num == defaults_notice ? BoxClose::after_one_second : BoxClose::on_key;
    // The final 0 is the result when the screen could not be saved. An extended key gives 0 as
    // well, so a caller cannot tell the two apart.
    return show_popup_box(err_num, style, error_lines(err_num), close, 0);
}
