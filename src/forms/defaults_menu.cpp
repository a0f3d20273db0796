/*
 * Shows a pop-up menu and carries out one choice: go back, load factory defaults, or load a file
 * through the file dialogue. get_defaults draws the model line once, then repeats the choices and
 * reads a key until one is valid. The result of the chosen load is returned as it came, after the
 * text settings are restored.
 */
#include "forms/defaults_menu.h"

#include "forms/config_dialogue.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

constexpr int abnormal_model_error = 18;

void show_model_line() {
    if (const FamilyModel* model = find_model(pauid)) {
        con::gotoxy(10, 2);
        con::cputs(model->name);
        return;
    }
    if (this_family().unknown_model_is_error) error_msg(abnormal_model_error);
}

void show_choices() {
    con::gotoxy(10, 7);
    con::cputs("0 - Return to Previous Screen");
    con::gotoxy(10, 8);
    con::cputs("1 - Load From Factory Defaults");
    con::gotoxy(10, 9);
    con::cputs("2 - Load From Configuration File");
    con::gotoxy(10, 12);
    con::cputs("Enter Selection:");
}

// One key, echoed at the cursor; an extended key is read whole and not echoed.
int read_choice() {
    const int key = kbd::getch();
    // The 0 returned for an extended key is not the character '0' (48), so it matches no menu case
    // and the menu asks again.
    if (key == 0) {
        kbd::getch();
        return 0;
    }
    con::putch(key);
    return key;
}

}  // namespace

int get_defaults() {
    con::TextInfo saved{};
    save_text_settings(&saved);
    pop_window(15, 5, 65, 20, 0, colors[defaults_menu_fg], colors[defaults_menu_bg],
               colors[defaults_menu_bg]);
    show_model_line();
    con::gotoxy(17, 5);
    con::cputs("Load Default Menu");
    int result = 0;
    for (bool chosen = false; !chosen;) {
        // Drawing the choices again also puts the cursor back behind the prompt, so the next key's
        // echo overwrites the rejected one.
        show_choices();
        chosen = true;
        switch (read_choice()) {
        case '0': result = '0'; break;
        case '1': result = factory_defaults(); break;
        case '2': result = file_rdwrt(0); break;
        default: chosen = false;
        }
    }
    restore_text_settings(&saved);
    return result;
}
