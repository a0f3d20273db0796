/*
 * Draws the model selection menu once, then repeats only the prompt until a usable key is typed,
 * leaving the chosen model's id in `pauid`. The drawn list, the row of the prompt and the lookup
 * of a key all pass the family's models through in_model_menu, so they agree on what is offered.
 */
#include "shell/model_menu.h"

#include <algorithm>
#include <cstring>

#include "forms/field_engine.h"
#include "image/family.h"
#include "image/model.h"
#include "platform/console.h"
#include "platform/timing.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

constexpr int first_model_row = 9;

ModelMenuLayout layout() {
    int count = 0;
    for (const FamilyModel& m : this_family().models)
        if (in_model_menu(m)) ++count;
    return model_menu_layout(count);
}

void draw_menu() {
    con::window(1, 1, con::screen_width, con::screen_height);
    con::clrscr();
    pop_window(1, 1, 80, 25, 0, colors[model_menu_fg], colors[model_menu_bg], colors[model_menu_bg]);
    con::window(1, 1, 79, 24);
    horz_line(2, 79, 3);
    cap_mid_line(2, 79, 3);
    print_at(27, 2, "   ZUV PAGER CODE PROGRAMMER");
    print_at(65, 2, "Version: ");
    // Prints at most `sizeof version - 1` cells, even when no terminator is found.
    con::put_cells(version, static_cast<int>(strnlen(version, sizeof version - 1)));
    print_at(35, 5, "MODEL SELECTION MENU");
    print_at(28, 8, "0 - Exit to Dos");
    int row = first_model_row;
    for (const FamilyModel& m : this_family().models) {
        if (!in_model_menu(m)) continue;
        con::gotoxy(28, row++);
        con::cprintf("%c - %s", m.menu_key, m.name);
    }
}

// The digit typed, or 0 when the field ended on another key.
int read_selection() {
    const int row = layout().prompt_row;
    print_at(28, row, "Enter Selection: ");
    char buffer[2];
    const int key = do_field(1, 45, row, buffer, ENTRY_DIGITS, 0);
    // The 0 for "no digit" cannot be confused with the key '0', whose character code is 48.
    return is_field_filled(key) ? filled_char(key) : 0;
}

// The menu model of that key, or null.
const FamilyModel* model_of_key(int digit) {
    for (const FamilyModel& m : this_family().models)
        if (in_model_menu(m) && m.menu_key == digit) return &m;
    return nullptr;
}

}  // namespace

ModelMenuLayout model_menu_layout(int model_count) {
    // Row 12 below as many as three models; more push the prompt down.
    const int prompt = std::max(12, first_model_row + model_count);
    // Five models fill rows 9 to 13, which puts the prompt on row 14 and the notice on row 17.
    return {prompt, prompt + 3};
}

int run_model_menu() {
    draw_menu();
    for (;;) {
        const int digit = read_selection();
        if (digit == '0') return -1;
        const FamilyModel* model = digit != 0 ? model_of_key(digit) : nullptr;
        // Another key and a digit that no model has both end here: the prompt is simply asked
        // again.
        if (model == nullptr) continue;
        // Tested before `pauid` is set, so a refused model leaves the earlier id in place.
        if (model->baud == 2400 && system_2400 == 0) {
            print_at(28, layout().notice_row, "2400 BAUD SYSTEM IS NOT SELECTED!");
            tim::delay_ms(500);
            continue;
        }
        pauid = static_cast<decltype(pauid)>(model->id);
        return 1;
    }
}
