/*
 * Draws the menu from which a pager model is chosen and an action started, and returns that action
 * to the caller. The models of both families are gathered into one numbered list;
 * run_family_menu() then loops over message lines, a key read and the handling of that key until
 * an action is settled. The choice is the caller's object and is updated in place, so it outlasts
 * the call. Helpers at the end translate between families, their keys and stored model ids, under
 * the same 2400-baud rule as the menu.
 */
#include "family_menu.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "image/model.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/help_screens.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

// The order here sets the numbering of the models in the menu, and family_keys must follow it, as
// the two arrays are matched by index.
const PagerFamily* const families[] = {&wide_pager_family, &alpha_pager_family};
constexpr const char* family_keys[] = {"wide", "alpha"};

constexpr int model_row = 7, first_item_row = 9, list_x = 28, prompt_row = 20, prompt_x = 28;
constexpr int message_row = 22, notice_row = 23, port_row = 24, message_x = 4, message_width = 74;
constexpr int marker = 16;  // a right-pointing triangle in code page 437

struct Item {
    char key;
    const PagerFamily* family;
    const FamilyModel* model;
};

// The models of both families, numbered 1, 2, ... in menu order.
int menu_items(Item* items, int capacity) {
    // Items point into the families' own model tables, so they can be compared by address with a
    // choice made earlier.
    int n = 0;
    for (const PagerFamily* f : families)
        for (const FamilyModel& m : f->models)
            if (in_model_menu(m) && n < capacity) {
                items[n] = Item{static_cast<char>('1' + n), f, &m};
                ++n;
            }
    return n;
}

// Items are picked with a single key, '1' to '9'; a tenth would get the character after '9'.
constexpr int max_items = 9;

bool needs_2400(const FamilyModel& model) { return model.baud == 2400; }

void put_text(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

// Blanks the inside of the box on that row (screen columns 3 to 78).
void clear_row(int row) {
    con::gotoxy(3, row);
    con::cprintf("%*s", con::screen_width - 4, "");
}

void put_line(int row, const std::string& text) {
    // Clearing first removes the tail of a longer earlier text. The new text is cut at 74
    // characters, so from column 4 it ends at column 77, inside the box.
    clear_row(row);
    con::gotoxy(message_x, row);
    con::cprintf("%.*s", message_width, text.c_str());
}

// "Cradle port: X" of the chosen family; before a choice, every family's
// port (one when they share it).
std::string port_line(const MenuPorts& ports, const MenuChoice& choice) {
    if (choice.family != nullptr)
        return "Cradle port: " + ports.port_for(*choice.family) + "  (" + choice.family->program_name + ")";
    const std::string& first = ports.port_for(*families[0]);
    // The ports are compared by their text with the first family's; a single different one
    // switches to the line that names each program with its port.
    bool shared = true;
    for (const PagerFamily* f : families) shared = shared && ports.port_for(*f) == first;
    if (shared) return "Cradle port: " + first;
    std::string line = "Cradle ports:";
    for (const PagerFamily* f : families)
        line += std::string(" ") + f->program_name + " " + ports.port_for(*f);
    return line;
}

void draw_choice(const MenuChoice& choice, const Item* items, int count) {
    clear_row(model_row);
    con::gotoxy(list_x - 8, model_row);
    if (choice.model == nullptr)
        con::cprintf("Model:  none chosen yet (1 to %d)", count);
    else
        con::cprintf("Model:  %s  (%s)", choice.model->name, choice.family->program_name);
    // Each row's marker is written again, as a blank where it does not apply, so the previous
    // choice loses its triangle without a full redraw.
    for (int i = 0; i < count; ++i) {
        con::gotoxy(list_x - 2, first_item_row + i);
        con::putch(items[i].model == choice.model ? marker : ' ');
    }
}

void draw_menu(const MenuChoice& choice, const Item* items, int count) {
    con::window(1, 1, con::screen_width, con::screen_height);
    con::textcolor(colors[0]);
    con::textbackground(colors[1]);
    con::clrscr();
    pop_window(1, 1, 80, 25, 0, colors[0], colors[1], colors[1]);
    // This window starts at the same corner as the screen, so the coordinates used from here on
    // are screen coordinates too.
    con::window(1, 1, 79, 24);
    horz_line(2, 79, 3);
    cap_mid_line(2, 79, 3);
    put_text(27, 2, "   ZUV PAGER CODE PROGRAMMER");
    con::gotoxy(65, 2);
    con::cprintf("%s%s", "Version: ", version);
    put_text(35, 5, "FAMILY MENU");
    for (int i = 0; i < count; ++i) {
        con::gotoxy(list_x, first_item_row + i);
        con::cprintf("%c - %s", items[i].key, items[i].model->name);
    }
    // The actions follow the models after one blank row. Five models put them on rows 15 to 18;
    // the last has to stay above the prompt on row 20, which leaves room for six models.
    const int actions = first_item_row + count + 1;
    put_text(list_x, actions, "P - Program Pagers");
    put_text(list_x, actions + 1, "F - Make Configuration Files");
    put_text(list_x, actions + 2, "S - Site Settings (Setup Utility)");
    put_text(list_x, actions + 3, "0 - Exit");
    draw_choice(choice, items, count);
}

// The range "1 - 5" and the model descriptions are written by hand, so they have to be changed
// along with the model tables.
const BoxLine help_lines[] = {
    {26, 1, "Family Menu Help"},
    {3, 3, "Item:   Description:"},
    {3, 4, "1 - 5   Choose the pager model, and with it the editor:"},
    {11, 5, "wideedit for Vantoria, alphaedit for Tirovan pagers"},
    {3, 6, "P       Program Pagers: F4 in the editor programs the pager"},
    {11, 7, "in the cradle"},
    {3, 8, "F       Make Configuration Files: F4 in the editor saves a file"},
    {3, 9, "S       Site Settings: colours, supervisor password, 2400 baud"},
    {3, 10, "0, Esc  Leave the menu"},
    {3, 12, "An editor comes back to this menu when it ends (Esc, then Y)."},
    {3, 13, "The 2400-baud model needs a site settings file (S)."},
};

// One selection key: a plain key as itself (upper case), an extended key as
// 0 after its scan code is read; F1 shows the help and reads on.
int read_selection() {
    for (;;) {
        con::gotoxy(prompt_x, prompt_row);
        // The second trailing blank falls on column 45, where the typed key is echoed, and so
        // wipes the previous one before the cursor returns there.
        con::cputs("Enter Selection:  ");
        con::gotoxy(prompt_x + 17, prompt_row);
        const int key = kbd::getch();
        // The scan code has to be read even when it is not F1, or the next call would take it for
        // a plain key. The 0 returned matches no menu item, so the caller beeps.
        if (key == 0) {
            if (kbd::getch() == kbd::F1) {
                show_help_lines(help_lines);
                continue;
            }
            return 0;
        }
        // Printable keys are echoed and folded to upper case, so 'p' and 'P' are the same; Esc and
        // other control keys go back without an echo.
        if (key > ' ' && key < 127) {
            con::putch(key);
            return std::toupper(key);
        }
        return key;
    }
}

}  // namespace

// The array has no end marker; menu_family_count() gives its length.
const PagerFamily* const* menu_families() { return families; }
int menu_family_count() { return static_cast<int>(std::size(families)); }

// The match is exact, lower case included, and an unknown key gives null.
const PagerFamily* family_by_key(const std::string& key) {
    for (int i = 0; i < menu_family_count(); ++i)
        if (key == family_keys[i]) return families[i];
    return nullptr;
}

const char* family_key(const PagerFamily& family) {
    for (int i = 0; i < menu_family_count(); ++i)
        if (families[i] == &family) return family_keys[i];
    return "";
}

MenuChoice menu_choice_of(const PagerFamily* family, int id) {
    for (const PagerFamily* f : families) {
        // A null family searches both in menu order and takes the first model with that id. A
        // 2400-baud model is passed over while system_2400 is 0, which can leave the choice empty.
        if (family != nullptr && f != family) continue;
        for (const FamilyModel& m : f->models)
            if (in_model_menu(m) && m.id == id && (!needs_2400(m) || system_2400 != 0))
                return MenuChoice{f, &m};
    }
    return {};
}

MenuAction run_family_menu(MenuChoice& choice, const MenuPorts& ports, const std::string& notice,
                           std::string message) {
    Item items[max_items];
    const int count = menu_items(items, max_items);
    draw_menu(choice, items, count);
    for (;;) {
        // These three rows are rewritten on each pass, so a new message shows at once and the port
        // line follows a changed choice.
        put_line(message_row, message);
        put_line(notice_row, notice);
        put_line(port_row, port_line(ports, choice));
        const int key = read_selection();
        // Clearing after the key means a message stays up for one key press, while the notice
        // remains.
        message.clear();
        if (key == '0' || key == kbd::ESC) return MenuAction::leave;
        if (key == 'S') return MenuAction::site_settings;
        if (key == 'P' || key == 'F') {
            // Both actions need a model; without one the menu beeps, explains and stays open.
            if (choice.model != nullptr)
                return key == 'P' ? MenuAction::program_pagers : MenuAction::make_files;
            con::putch('\a');
            message = "Please choose a model first (1 to " + std::to_string(count) + ").";
            continue;
        }
        const Item* item = nullptr;
        for (int i = 0; i < count; ++i)
            if (items[i].key == key) item = &items[i];
        if (item == nullptr) {
            con::putch('\a');
            continue;
        }
        // Refusing here keeps the earlier choice and its marker as they were.
        if (needs_2400(*item->model) && system_2400 == 0) {
            message = "2400 BAUD SYSTEM IS NOT SELECTED!  (S makes a site settings file)";
            continue;
        }
        choice = MenuChoice{item->family, item->model};
        draw_choice(choice, items, count);
    }
}
