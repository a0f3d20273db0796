/*
 * Runs a shaded box from saving the screen to restoring it. The settings and the cells are saved
 * first, then the box is drawn and closed by a key or after a second, and both are put back. If
 * the cells cannot be saved, a message is left below and no key is read.
 */
#include "tui/popup_box.h"

#include <cstdio>

#include "platform/keyboard.h"
#include "platform/timing.h"
#include "tui/text_windows.h"

namespace {

void show_no_memory_fallback(const char* fallback) {
    con::window(3, 16, 77, 21);
    con::clrscr();
    con::cputs("No memory left for error display \r\n");
    con::cputs(fallback);
}

}  // namespace

int read_popup_key() {
    const int key = kbd::getch();
    // Consume the scan code too, so it cannot reach the next field as a key.
    if (key == 0) kbd::getch();
    return key;
}

int show_popup_box(int number, BoxStyle style, std::span<const BoxLine> lines, BoxClose close,
                   int no_memory_result) {
    // The text needs at most 27 bytes: 15 characters, 11 for the lowest int and the terminator.
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "Error Number = %d", number);
    return show_popup_box(style, lines, close, fallback, no_memory_result);
}

int show_popup_box(BoxStyle style, std::span<const BoxLine> lines, BoxClose close, const char* fallback,
                   int no_memory_result) {
    con::TextInfo saved{};
    save_text_settings(&saved);
    SavedText under(box_left, box_top, box_right, box_bottom);
    if (!under.ok()) {
        show_no_memory_fallback(fallback);
        restore_text_settings(&saved);
        return no_memory_result;
    }
    pop_window(box_left, box_top, box_right, box_bottom, 1, style.frgnd, style.bkgnd, style.shade);
    con::putch('\a');
    for (const BoxLine& line : lines) {
        // The colour stays for the following lines until one sets another.
        if (line.color_before >= 0) con::textcolor(line.color_before);
        con::gotoxy(line.x, line.y);
        con::cputs(line.text);
    }
    int result = 1;
    if (close == BoxClose::after_one_second)
        tim::delay_ms(1000);
    else
        result = read_popup_key();
    under.restore();
    restore_text_settings(&saved);
    return result;
}
