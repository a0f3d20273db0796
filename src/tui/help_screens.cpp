#include "tui/help_screens.h"

#include <functional>

#include "platform/console.h"
#include "tui/popup_box.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

// pop_window leaves screen columns 7 to 74 and rows 6 to 19 for the text, which is 68 by 14.
// Column 68 holds the right side of the frame, so text reaching it overwrites the border.
constexpr int help_left = 5, help_top = 5, help_right = 75, help_bottom = 20;

void show_key_lines(const char* f4_target) {
    print_at(5, 3, "Key:   Description:");
    print_at(5, 4, "F1     Help      This Screen");
    print_at(5, 5, "F2     Load      Used to load the saved defaults from Disk");
    print_at(22, 6, "or the Factory Defaults if File Un-available");
    print_at(5, 7, "F3     Read      Reads in the Pager codes, features and options");
    print_at(22, 8, "for editing.  Use F4 to Save Changes");
    con::gotoxy(5, 9);
    // Only the last word differs between the two editing screens: "Pager" or "File".
    con::cprintf("%s%s", "F4     Write     Used to Save the Edited options to ", f4_target);
    print_at(5, 10, "ESC    Escape    Used to Quit or abort the Editing Session");
    print_at(22, 11, "and return to the Previous Menu");
    print_at(5, 12, "Space  Space Bar Used to toggle the options on certain fields");
}

void show_password_lines() {
    con::gotoxy(2, 12);
    // The "\n\r" moves down a row and back to column 1, so the second part starts in row 13.
    con::cprintf("%s%s", "Password can be up to 10 Alphnumaric characters including spaces \n\r",
                 " and is CASE Sensitive!");
}

void show_main_menu_help() {
    print_at(30, 1, "Main Menu Help");
    print_at(5, 3, "Item:   Description:");
    print_at(5, 4, "1       Read/Write Pager Programming options");
    print_at(5, 6, "2       Print Pager options to screen or printer");
    print_at(28, 7, "Pager Must be Connected to Programmer!");
    print_at(5, 9, "3       Make Pager Configuration Files.");
    show_password_lines();
}

void show_setup_help() {
    print_at(20, 1, "Program Setup Menu Help");
    print_at(5, 3, "Item:   Description:");
    print_at(5, 4, "1       Change Master Password");
    print_at(5, 6, "2       Select Color Options");
    print_at(20, 7, "Monochrome Defaults");
    print_at(20, 8, "Color Defaults");
    print_at(5, 10, "3       Save Changes To Disk");
    show_password_lines();
}

void show_programmer_help() {
    print_at(20, 1, "ZUV Code Programmer Help");
    print_at(5, 3, "Item:   Description:");
    con::gotoxy(5, 4);
    con::cprintf("1       Selects the %s", "Pelux Numeric Code Programmer");
    con::gotoxy(5, 6);
    con::cprintf("2       Selects the %s", "Tirovan Alpha Code Programmer");
    con::gotoxy(5, 8);
    con::cprintf("3       Selects the %s", "Vantoria Alpha Code Programmer");
    print_at(5, 10, "4       Selects the Setup Utility Menu");
}

std::span<const BoxLine> program_help;

void show_screen(int select) {
    if (select == program_help_screen) {
        for (const BoxLine& line : program_help) print_at(line.x, line.y, line.text);
        return;
    }
    switch (select) {
    case 0:
        print_at(27, 1, "Edit Help Screen");
        show_key_lines("Pager");
        break;
    case 1:
        print_at(14, 1, "Help Screen for Editing Configuration File");
        show_key_lines("File");
        break;
    case 2: show_main_menu_help(); break;
    case 3: show_setup_help(); break;
    case 4: show_programmer_help(); break;
    default: break;  // an empty window
    }
}

// The help window over the screen, its contents, a key, the screen as before.
int show_help_window(const std::function<void()>& contents) {
    // Must come before any window or colour change, or the caller's settings could not be given
    // back.
    con::TextInfo saved{};
    save_text_settings(&saved);
    SavedText under(help_left, help_top, help_right, help_bottom);
    // Without a saved copy the screen could not be restored, so no window is opened. The message
    // goes to the area below and stays there; no key is awaited.
    if (!under.ok()) {
        con::window(3, 16, 77, 21);
        con::clrscr();
        con::cputs("No memory left for Help Display\r\n");
        con::cputs("Look AT Bottom Line for Keys or the Manual for discription");
        restore_text_settings(&saved);
        return 0;
    }
    // The last argument is the shading colour, which pop_window ignores when shadow is 0.
    pop_window(help_left, help_top, help_right, help_bottom, 0, colors[help_fg], colors[help_bg],
               colors[help_bg]);
    // If the callback throws, the destructor of `under` still puts the cells back, but not the
    // window, colours or cursor.
    contents();
    read_popup_key();
    under.restore();
    restore_text_settings(&saved);
    return 0;
}

}  // namespace

void set_program_help(std::span<const BoxLine> lines) { program_help = lines; }

int edit_help(int select) {
    return show_help_window([select] { show_screen(select); });
}

int show_help_lines(std::span<const BoxLine> lines) {
    // Capturing the span copies no lines. That is enough because the callback runs before this
    // function returns. Only position and text are used; color_before has no effect here.
    return show_help_window([lines] {
        for (const BoxLine& line : lines) print_at(line.x, line.y, line.text);
    });
}
