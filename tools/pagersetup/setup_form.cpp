/*
 * Runs a full-screen form that edits one settings file in memory and writes it back only on F4. A
 * single shared form object holds the values, the unsaved-change mark and the record of values a
 * damaged file lacked. The main loop shows help for the current field, lets that field's editor
 * run until a key ends it, then acts on the key: move, load a colour scheme, save or ask to quit.
 * Two numberings are in play, form fields on the screen and fields in the file's order. The global
 * colors paint the program itself, while form.settings.colors are the ones being edited.
 */
#include "setup_form.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "colour_roles.h"
#include "forms/field_engine.h"
#include "image/model.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "tui/help_screens.h"
#include "tui/popup_box.h"
#include "tui/system_settings.h"
#include "tui/text_windows.h"

namespace {

// The form's own help on F1: its keys. (The family's setup help screen
// describes the old setup utility's menu, items 1 to 3, which this form
// does not have.)
const BoxLine form_help[] = {
    {24, 1, "Site Settings Help"},
    {3, 3, "Arrows, Enter   move between the fields"},
    {3, 4, "Space, +, -     the next or the previous colour (backgrounds 0-7)"},
    {3, 5, "                or change the 2400-baud flag"},
    {3, 6, "F2              the monochrome colours"},
    {3, 7, "F3              a colour scheme"},
    {3, 8, "F4              save to the settings file (asks before replacing)"},
    {3, 9, "Esc             leave (asks first; in a refused version text it"},
    {3, 10, "                keeps the old text instead)"},
    {3, 12, "The password is typed twice and never shown. The editors read"},
    {3, 13, "the file when they start."},
};

// Screen regions, as on the editors' pages.
constexpr int form_left = 2, form_top = 4, form_right = 79, form_bottom = 14;
constexpr int message_left = 3, message_top = 16, message_right = 77, message_bottom = 21;
// The preview box, in the right part of the message area.
constexpr int preview_left = 52, preview_top = 16, preview_right = 77, preview_bottom = 21;
// Gives 52 - 3 - 2 = 47, one less than the 48 columns (3 to 50) of the window that
// clear_message_text opens, so a full line leaves the last column free.
constexpr int message_width = preview_left - message_left - 2;

// Fields: 0 version, 1 password, 2 the 2400-baud flag, then the colour roles
// two to a row (text left, background right) on form rows 2 to 11.
constexpr int version_field = 0, password_field = 1, flag_field = 2, first_colour_field = 3;
// The movement functions below rely on the colour fields filling whole rows of two, so color_count
// has to stay even.
constexpr int field_count = first_colour_field + color_count;
constexpr int version_x = 16, password_x = 45, flag_x = 69, top_row = 1;
constexpr int colour_label_x[2] = {2, 41};
constexpr int colour_value_x[2] = {23, 62};
constexpr int colour_value_width = 16;

struct Form {
    SiteSettings settings;
    SysFileState state = SysFileState::read;
    // Per field of the file, in its order: the value is the built-in one
    // because a damaged file lacked it (and nobody has set it since).
    std::array<bool, site_field_count> built_in{};
    bool version_refused = false;  // the version typed in this edit was refused
    // Set by the editors and the scheme keys, cleared only by a successful save, and read by
    // confirm_quit. It marks that something was touched, so stepping a colour forward and back
    // again still counts as a change.
    int changed = 0;
    std::string file_name;
    bool message_pending = false;  // a message that stays until the next field
    // Lives here rather than in edit_version because store_version, the callback that checks the
    // typed text, takes no arguments and has to find it.
    char version_buffer[site_version_length + 1] = {};
};

// Shared by every function below, including the callbacks handed to the field engine, which have
// no parameter for it. run_setup_form resets it at the start of each run.
Form form;

void put_text(int x, int y, const char* text) {
    con::gotoxy(x, y);
    con::cputs(text);
}

void use_form_colours() {
    // These are the program's own colours, not form.settings.colors, so an unreadable combination
    // being edited cannot hide the form.
    con::textcolor(colors[4]);
    con::textbackground(colors[5]);
}

void select_form_window() { con::window(form_left, form_top, form_right, form_bottom); }

const ColourRole& role_of_field(int field) {
    // Valid only from first_colour_field upwards. The position in colour_roles() decides the place
    // on the screen; where the value is stored is decided by role.entry, which need not be the
    // same number.
    return colour_roles()[static_cast<std::size_t>(field - first_colour_field)];
}
// Two fields share a row through the integer division: fields 3 and 4 are both on row 2, fields 5
// and 6 on row 3.
int colour_row(int field) { return top_row + 1 + (field - first_colour_field) / 2; }
int colour_column(int field) { return (field - first_colour_field) % 2; }

// --- the message area -----------------------------------------------------

void clear_message_text() {
    // The window stops short of the preview box, so clearing the text leaves the sample standing.
    con::window(message_left, message_top, preview_left - 2, message_bottom);
    use_form_colours();
    con::clrscr();
}

constexpr int message_lines = message_bottom - message_top + 1;

// Each line broken at blanks to the message width.
std::vector<std::string> wrapped(std::initializer_list<const char*> lines) {
    std::vector<std::string> out;
    for (const char* line : lines) {
        std::string rest = line;
        while (rest.size() > static_cast<std::size_t>(message_width)) {
            // The search includes position 47, so a blank just after 47 characters still allows a
            // full line. With no blank, or only a leading one, the line is cut hard at 47, which
            // also guarantees that each pass shortens rest.
            std::size_t cut = rest.rfind(' ', message_width);
            if (cut == std::string::npos || cut == 0) cut = message_width;
            out.push_back(rest.substr(0, cut));
            // The blank at the break is swallowed so the next line does not start with it; after a
            // hard cut nothing is dropped. A word of 50 characters becomes lines of 47 and 3.
            rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
        }
        // Runs for an empty input line too, which therefore keeps its own blank row.
        out.push_back(rest);
    }
    return out;
}

// Up to six lines in the message area's left part, long ones broken at
// blanks; window, colours and cursor are given back as they were (a field
// may be in the middle of an entry).
void show_message(std::initializer_list<const char*> lines) {
    con::TextInfo saved{};
    save_text_settings(&saved);
    clear_message_text();
    int y = 1;
    for (const std::string& line : wrapped(lines)) {
        // Lines beyond the sixth are dropped without notice, so the wrapped length counts when a
        // message text is changed.
        if (y > message_lines) break;
        con::gotoxy(1, y++);
        con::cputs(line.c_str());
    }
    restore_text_settings(&saved);
}

void clear_preview() {
    con::window(preview_left, preview_top, preview_right, preview_bottom);
    use_form_colours();
    con::clrscr();
}

// A sample of the role drawn in the colours being edited.
void show_preview(const ColourRole& role) {
    // The sample uses the edited values, unlike the rest of the screen. role.text, role.background
    // and role.shading are indexes into this array, not colours.
    const auto& c = form.settings.colors;
    const int text = c[static_cast<std::size_t>(role.text)];
    const int background = c[static_cast<std::size_t>(role.background)];
    const int shading = c[static_cast<std::size_t>(role.shading)];
    clear_preview();
    switch (role.preview) {
    case PreviewKind::window:
        pop_window(preview_left, preview_top, preview_right, preview_bottom, 0, text, background, background);
        put_text(2, 2, "Sample window text");
        break;
    case PreviewKind::shaded_box:
        pop_window(preview_left, preview_top, preview_right, preview_bottom, 1, text, background, shading);
        put_text(2, 2, "Sample box text");
        put_text(2, 4, "Y to continue");
        break;
    case PreviewKind::form:
        pop_window(preview_left, preview_top, preview_right, preview_bottom, 0, text, background, background);
        put_text(2, 2, "LABEL: ");
        con::textcolor(background);  // a highlighted toggle field: the form colours swapped
        con::textbackground(text);
        con::cputs(" ON");
        break;
    case PreviewKind::unused:
        con::window(preview_left, preview_top, preview_right, preview_bottom);
        con::textcolor(text);
        con::textbackground(background);
        put_text(2, 2, "not used");
        break;
    }
    // edit_colour redraws its value straight after this call in form coordinates, so the preview
    // window and its colours must not stay selected.
    select_form_window();
    use_form_colours();
}

void show_field_help(int field) {
    clear_preview();
    // show_message gives back whatever window it finds, so the form window is selected first;
    // otherwise the preview window would be the one restored.
    select_form_window();
    switch (field) {
    case version_field:
        show_message({"VERSION TEXT: shown after \"Version:\" on the",
                      "editors' screens; 1 to 5 characters, no blanks.",
                      "Type the new text, Enter to keep it."});
        return;
    case password_field:
        show_message({"SUPERVISOR PASSWORD: unlocks the inhibition codes (page 13) and the pager "
                      "password (page 15). Up to 10 characters, case matters; blanks fill up a shorter one. "
                      "Type it, then again to confirm. It is never shown."});
        return;
    case flag_field:
        show_message({"2400 BAUD SYSTEM: stored in the file for the",
                      "older programs. The editors offer the 2400", "baud model whenever this file exists.",
                      "Space changes it."});
        return;
    default: break;
    }
    const ColourRole& role = role_of_field(field);
    // Name and place are cut to 79 characters if they are longer, and show_message then wraps
    // them.
    char what[80];
    std::snprintf(what, sizeof what, "%s: %s.", role.name, role.where);
    show_message({what, "Space or + the next colour, - the previous;", "the sample box shows it at once.",
                  "F2 monochrome, F3 colour defaults."});
    show_preview(role);
}

// --- the frame and the fields -----------------------------------------------

void draw_frame() {
    con::window(1, 1, con::screen_width, con::screen_height);
    use_form_colours();
    con::clrscr();
    make_box(1, 1, 80, 24);
    for (const int row : {22, 3, 15}) horz_line(1, 80, row);
    for (const int row : {15, 3, 22}) cap_mid_line(1, 80, row);
    put_text(5, 23, "F1-Help  F2-Mono  F3-Color  F4-Save  Esc-Quit  Space/+/- Colour  Arrows");
    put_text(33, 15, "MESSAGE AREA");
    con::gotoxy(3, 2);
    con::cprintf("SITE SETTINGS  %s", form.file_name.c_str());
}

void draw_version_line() {
    // The version stands in the heading, outside the form window, and this is also called after an
    // edit, so the caller's window, colours and cursor are put back at the end.
    con::TextInfo saved{};
    save_text_settings(&saved);
    con::window(1, 1, con::screen_width, con::screen_height);
    use_form_colours();
    con::gotoxy(65, 2);
    // Padding to five columns lets a shorter text wipe out a longer one: after \"12345\", \"7\" is
    // written with four blanks behind it.
    con::cprintf("Version: %-5s", form.settings.version.c_str());
    restore_text_settings(&saved);
}

void draw_colour_value(int field) {
    const ColourRole& role = role_of_field(field);
    const std::int16_t c = form.settings.colors[static_cast<std::size_t>(role.entry)];
    con::gotoxy(colour_value_x[colour_column(field)], colour_row(field));
    // A background of 8 to 15 (from a file) shows as the editors show it.
    const int shown = is_background(role) && c >= background_colours && c < 16 ? c - background_colours : c;
    con::cprintf("%2d %-13s", c, colour_name(shown));
}

// Both labels are three characters wide so that either covers the other; the index is the 0 or 1
// that read_flag returns.
const char* const flag_labels[] = {" NO", "YES"};

// The field of the file's order that holds colour entry `entry`.
int colour_field_of_entry(int entry) { return 1 + site_password_length + entry; }

// Expects the form window and the wanted colours to be selected already; edit_colour depends on
// this split when it draws the same value highlighted and plain.
void draw_field(int field) {
    switch (field) {
    case version_field:
        con::gotoxy(version_x, top_row);
        con::cprintf("%-5s", form.settings.version.c_str());
        break;
    case password_field: put_text(password_x, top_row, "**********"); break;
    case flag_field: put_text(flag_x, top_row, flag_labels[form.settings.flag_2400 != 0 ? 1 : 0]); break;
    default: draw_colour_value(field); break;
    }
}

void draw_form() {
    select_form_window();
    use_form_colours();
    con::clrscr();
    put_text(2, top_row, "VERSION TEXT:");
    put_text(24, top_row, "SUPERVISOR PASSWORD:");
    put_text(58, top_row, "2400 BAUD:");
    for (int field = first_colour_field; field < field_count; ++field)
        put_text(colour_label_x[colour_column(field)], colour_row(field), role_of_field(field).name);
    for (int field = 0; field < field_count; ++field) draw_field(field);
    draw_version_line();
    select_form_window();
}

// --- editing one field -------------------------------------------------------

void bell() { con::putch('\a'); }

bool blank_free(const std::string& text) { return text.find(' ') == std::string::npos; }

// The version field's store routine: the typed text less its padding.
int store_version() {
    // Only trailing blanks are removed, as padding. \"1.2  \" is stored as \"1.2\", while \" 1.2\"
    // and \"1 2\" keep a blank and are refused, as is an entry of blanks alone.
    std::string text(form.version_buffer);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty() || !blank_free(text)) {
        // Lets edit_version tell an Esc that follows a refusal from a plain Esc. The stored
        // version is not touched on this path.
        form.version_refused = true;
        bell();
        show_message({"The version text is 1 to 5 characters without",
                      "blanks. Please re-enter it, or Esc to keep", "the old one."});
        return -1;
    }
    // Compared before the assignment below, since afterwards the two would be equal and no change
    // would be noticed.
    if (text != form.settings.version) form.changed = 1;
    form.settings.version = text;
    // Accepting the built-in text unchanged also counts as setting it, so save no longer lists it.
    form.built_in[0] = false;
    return 1;
}

// What a field's editor returns to stay on the field.
constexpr int stay_on_field = -1;

int edit_version() {
    std::snprintf(form.version_buffer, sizeof form.version_buffer, "%s", form.settings.version.c_str());
    int ignored = 0;  // the store routine tells a real change
    form.version_refused = false;
    const int key = go_field_str(version_x, top_row, site_version_length, &ignored, form.version_buffer,
                                 store_version, ENTRY_PRINTABLE, 0);
    // Brings the copy in the heading up to date with whatever store_version accepted.
    draw_version_line();
    if (key == kbd::ESC && form.version_refused) {
        // Esc here gives up the refused text only; leaving is Esc on the form.
        show_message({"The old version text is kept."});
        // Without this the loop would replace the message with the field's help at once.
        form.message_pending = true;
        return stay_on_field;
    }
    return key;
}

std::string padded_password(const char* typed) {
    std::string p(typed);
    // Pads a short entry and would cut a long one, so the stored password has the fixed length:
    // \"abc\" gains seven blanks. Since both entries go through here, they also match when they
    // differ only in trailing blanks.
    p.resize(site_password_length, ' ');
    return p;
}

// Typed twice, masked; the old password stays unless both match.
int edit_password() {
    const int attr = con::current_attribute();
    // Swaps text and background for the highlight. The top bit of the text colour is dropped, as
    // it would land in the top background bit: 0x1E becomes 0x61.
    con::textattr(((attr & 0x07) << 4) + ((attr & 0xF0) >> 4));
    put_text(password_x, top_row, "**********");
    char first[site_password_length + 1];
    const int key = do_field(site_password_length, password_x, top_row, first, ENTRY_PRINTABLE, 1);
    con::textattr(attr);
    put_text(password_x, top_row, "**********");
    // An empty entry or Esc leaves the password as it is, and the key goes back to the loop, so
    // arrows and Esc work here as on the other fields.
    if (first[0] == '\0' || key == kbd::ESC) return key;

    show_message({"Type the new password again to confirm it", "(Esc keeps the old one):"});
    // show_message has just restored the form window, so the message window is selected again for
    // the second entry. Its two lines fill rows 1 and 2, which leaves row 3 free for typing.
    con::window(message_left, message_top, preview_left - 2, message_bottom);
    con::textattr(((attr & 0x07) << 4) + ((attr & 0xF0) >> 4));
    put_text(1, 3, "          ");
    char second[site_password_length + 1];
    const int confirm_key = do_field(site_password_length, 1, 3, second, ENTRY_PRINTABLE, 1);
    con::textattr(attr);
    select_form_window();
    // Any key but Esc may end the confirmation, as long as the padded entries agree. On a mismatch
    // neither the settings nor the change mark is altered.
    if (confirm_key != kbd::ESC && padded_password(first) == padded_password(second)) {
        form.settings.password = padded_password(first);
        form.changed = 1;
        // The password takes one file field per character, so all of them are cleared together.
        for (int i = 1; i <= site_password_length; ++i) form.built_in[static_cast<std::size_t>(i)] = false;
        show_message({"The new password is set; F4 saves it."});
    } else {
        bell();
        show_message(
            {"The passwords did not match (or Esc was pressed):", "the old password is still in effect."});
    }
    form.message_pending = true;
    std::memset(first, 0, sizeof first);
    std::memset(second, 0, sizeof second);
    // The key that ended the first entry decides where to go next. Esc in the confirmation
    // therefore gives up only the new password and does not open the quit question.
    return key;
}

int read_flag() { return form.settings.flag_2400 != 0 ? 1 : 0; }
int store_flag(int index) {
    // Compares yes or no rather than the numbers: a file value of 5 left at YES is no change,
    // though the next line stores it as 1.
    if ((index != 0) != (form.settings.flag_2400 != 0)) form.changed = 1;
    form.settings.flag_2400 = index != 0 ? 1 : 0;
    form.built_in[site_field_count - 1] = false;
    return 1;
}

int edit_flag() {
    // Not looked at, because store_flag itself sets form.changed when the flag really differs.
    int ignored = 0;
    return godo_toggle(flag_x, top_row, flag_labels, &ignored, 2, read_flag, 0, store_flag, 0);
}

// Highlighted like a toggle field; Space, + and - change the colour at once.
int edit_colour(int field) {
    const ColourRole& role = role_of_field(field);
    // A reference into the settings, so each step is seen at once by draw_colour_value and
    // show_preview.
    std::int16_t& colour = form.settings.colors[static_cast<std::size_t>(role.entry)];
    for (;;) {
        con::textcolor(colors[5]);
        con::textbackground(colors[4]);
        draw_colour_value(field);
        use_form_colours();
        int key = kbd::getch();
        // Function and arrow keys arrive as a 0 followed by their code; without the second read
        // the code would be taken for a typed character.
        if (key == 0) {
            key = kbd::getch();
            if (key == kbd::F1) {
                edit_help(help_key_sel);
                continue;
            }
            // These keys are only passed on; the loop in run_setup_form moves, loads a scheme or
            // saves. The value is redrawn first to take the highlight away.
            if (key == kbd::UP || key == kbd::DOWN || key == kbd::LEFT || key == kbd::RIGHT ||
                key == kbd::F2 || key == kbd::F3 || key == kbd::F4) {
                draw_colour_value(field);
                return key;
            }
            bell();
            continue;
        }
        if (key == kbd::ENTER || key == kbd::ESC) {
            draw_colour_value(field);
            return key;
        }
        if (key == ' ' || key == '+' || key == '-') {
            // Backgrounds step through fewer colours than texts, so the limit handed to the step
            // functions depends on the role.
            const int colours = is_background(role) ? background_colours : 16;
            colour = key == '-' ? previous_colour(colour, colours) : next_colour(colour, colours);
            form.changed = 1;
            form.built_in[static_cast<std::size_t>(colour_field_of_entry(role.entry))] = false;
            show_preview(role);
            continue;
        }
        bell();
    }
}

int edit_field(int field) {
    switch (field) {
    case version_field: return edit_version();
    case password_field: return edit_password();
    case flag_field: return edit_flag();
    default: return edit_colour(field);
    }
}

// --- moving between fields -----------------------------------------------------

int field_below(int field) {
    // The version and password fields lead down to the left column, the flag to the right one.
    // From the bottom row the way leads back up to the version or the flag, so Up and Down never
    // reach the password.
    if (field < first_colour_field) return field == flag_field ? first_colour_field + 1 : first_colour_field;
    if (field + 2 < field_count) return field + 2;
    return colour_column(field) == 0 ? version_field : flag_field;
}

int field_above(int field) {
    // The mirror of field_below. With 23 fields, Up from the version or the password gives 21, the
    // last on the left, and from the flag 22, the last on the right.
    if (field < first_colour_field) return field_count - (field == flag_field ? 1 : 2);
    if (field - 2 >= first_colour_field) return field - 2;
    return colour_column(field) == 0 ? version_field : flag_field;
}

int next_field(int field, int key) {
    switch (key) {
    case kbd::UP: return field_above(field);
    case kbd::DOWN: return field_below(field);
    // Adding field_count - 1 steps back without a negative remainder: from field 0 it gives the
    // last field.
    case kbd::LEFT: return (field + field_count - 1) % field_count;
    default: return (field + 1) % field_count;  // Enter, Right, a field that filled up
    }
}

// --- the function keys -----------------------------------------------------

bool answered_yes(std::initializer_list<BoxLine> lines) {
    // The box ends on a key and that key is the answer; anything but Y or y counts as no, so a
    // stray key never confirms.
    const int answer = show_popup_box(0, BoxStyle{colors[6], colors[7], colors[8]},
                                      std::span(lines.begin(), lines.size()), BoxClose::on_key, -1);
    return answer == 'Y' || answer == 'y';
}

bool confirm_quit() {
    if (form.changed != 0)
        return answered_yes({{6, 1, "CAUTION:   CHANGES HAVE NOT BEEN SAVED!!!"},
                             {11, 3, "Quit without saving to Disk?"},
                             {12, 6, "Please enter Y to Quit or "},
                             {15, 7, "any other key to abort"}});
    return answered_yes({{18, 1, "ESC key Pressed!"},
                         {13, 3, "Quit the Site Settings?"},
                         {12, 6, "Please enter Y to Quit or "},
                         {15, 7, "any other key to abort"}});
}

// Asks before replacing the file a link of the settings file's name leads
// to, naming it (its last part, where it is long).
bool replace_linked_file(const std::string& path) {
    constexpr std::size_t widest = 46;
    // Keeps the end of a long path: of 60 characters the last 43 remain behind the three dots, 46
    // in all.
    const std::string shown = path.size() > widest ? "..." + path.substr(path.size() - (widest - 3)) : path;
    // Named strings rather than temporaries, because the box lines hold only pointers that must
    // stay valid while the box is up.
    const std::string leads = form.file_name + " is a link to the file";
    return answered_yes({{2, 1, leads.c_str()},
                         {2, 2, shown.c_str()},
                         {2, 4, "Overwrite that file?"},
                         {2, 6, "Please enter Y to overwrite or "},
                         {2, 7, "any other key to abort"}});
}

// The fields a damaged file lacked that still hold the built-in values,
// by name, one line each.
std::vector<std::string> built_in_fields() {
    std::vector<std::string> names;
    if (form.built_in[0]) names.emplace_back("the version text");
    // One missing character is enough to name the password, and however many are missing it takes
    // a single line.
    bool password = false;
    for (int i = 1; i <= site_password_length; ++i)
        password = password || form.built_in[static_cast<std::size_t>(i)];
    if (password) names.emplace_back("the supervisor password");
    int colours = 0;
    for (int entry = 0; entry < color_count; ++entry)
        if (form.built_in[static_cast<std::size_t>(colour_field_of_entry(entry))]) ++colours;
    if (colours > 0) names.push_back(std::to_string(colours) + " of the 20 colours");
    if (form.built_in[site_field_count - 1]) names.emplace_back("the 2400-baud flag");
    return names;
}

// Before a damaged file is replaced: which values are the built-in ones.
bool save_built_in_values() {
    const std::vector<std::string> names = built_in_fields();
    // Nothing is left to warn about, so save goes on without a question.
    if (names.empty()) return true;
    // The lines point into names, which must not change while they are in use. built_in_fields
    // returns at most four names, filling rows 2 to 5; a fifth would run into the prompt on row 6.
    std::vector<BoxLine> lines{{3, 1, "The file lacked these; they are built-in:"}};
    for (std::size_t i = 0; i < names.size(); ++i)
        lines.push_back({6, static_cast<int>(2 + i), names[i].c_str()});
    lines.push_back({12, 6, "Please enter Y to save them or"});
    lines.push_back({15, 7, "any other key to abort"});
    const int answer =
        show_popup_box(0, BoxStyle{colors[6], colors[7], colors[8]}, lines, BoxClose::on_key, -1);
    return answer == 'Y' || answer == 'y';
}

void save() {
    // Set at the start because each way out of this function leaves a message that the next field
    // help must not replace.
    form.message_pending = true;
    const std::string problem = site_settings_problem(form.settings);
    if (!problem.empty()) {
        bell();
        show_message({"Not saved:", problem.c_str()});
        return;
    }
    // Checked before any question is asked, so the user does not confirm a save that is going to
    // be refused.
    const files::SaveTarget to = files::save_target(form.file_name);
    if (!to.refusal.empty()) {
        bell();
        const std::string what = "Not saved: " + form.file_name + " here is";
        show_message({what.c_str(), to.refusal.c_str(), "Nothing was changed."});
        return;
    }
    if (!save_built_in_values()) {
        show_message({"Not saved: the file is left as it was."});
        return;
    }
    std::string why;
    // The starting value covers the case where the link question is answered with no: nothing is
    // written and the switch reports it as declined.
    SysFileWrite result = SysFileWrite::declined;
    if (to.path != form.file_name) {
        // A link of the user's own: the question names the file it replaces.
        if (replace_linked_file(to.path))
            result = replace_sys_file(form.file_name.c_str(), form.settings, &why);
    } else {
        result = write_sys_file(form.file_name.c_str(), form.settings, &why);
    }
    switch (result) {
    case SysFileWrite::written:
        // Cleared only here. After a declined or failed save the change mark and the built-in
        // marks remain, so quitting still warns and the next F4 asks again.
        form.changed = 0;
        form.state = SysFileState::read;
        form.built_in.fill(false);
        show_message({"Saved to the settings file. The editors read it", "when they start."});
        break;
    case SysFileWrite::declined: show_message({"Not saved: the file is left as it was."}); break;
    case SysFileWrite::failed: {
        bell();
        const std::string reason = why + ".";
        show_message({"The settings file could not be written:", reason.c_str(), "Nothing was changed."});
        break;
    }
    }
}

void load_colours(const std::array<std::int16_t, color_count>& scheme, const char* what) {
    // Loading the scheme that is already in place does not count as a change, though its values do
    // count as set by the user.
    if (form.settings.colors != scheme) form.changed = 1;
    form.settings.colors = scheme;
    for (int entry = 0; entry < color_count; ++entry)
        form.built_in[static_cast<std::size_t>(colour_field_of_entry(entry))] = false;
    form.message_pending = true;
    draw_form();
    show_message({what, "F4 saves them."});
}

// --- starting ------------------------------------------------------------------

void show_start_notice(int fields_read) {
    const char* first = nullptr;
    const char* second = nullptr;
    std::string kept = "Starting from the built-in settings.";
    if (fields_read > 0)
        kept = "It holds " + std::to_string(fields_read) + " of its " + std::to_string(site_field_count) +
               " fields; they are kept.";
    switch (form.state) {
    // No box and no pending message, so the loop opens with the help of the version field.
    case SysFileState::read: return;
    case SysFileState::missing:
        first = "Settings File Not Found.";
        second = "F4 saves them as a new file.";
        break;
    case SysFileState::malformed:
        first = "Settings File is Malformed!";
        second = "F4 saves; it names the built-in ones first.";
        break;
    case SysFileState::unreadable:
        first = "Settings File Can Not be Read!";
        second = "F4 replaces the file with them.";
        break;
    }
    const BoxLine lines[] = {
        {3, 1, first}, {3, 3, kept.c_str()}, {3, 4, second}, {8, 7, "Please Press <Return> to continue:"}};
    show_popup_box(0, BoxStyle{colors[9], colors[10], colors[4]}, lines, BoxClose::on_key, 0);
    // Repeats the notice in the message area, where it stays after the box is closed until the
    // first field has been left.
    show_message({first, kept.c_str(), second});
    form.message_pending = true;
}

}  // namespace

// A reference to the live object, so its contents follow further edits and are replaced when
// run_setup_form starts again.
const SiteSettings& setup_form_settings() { return form.settings; }

void run_setup_form(const char* file_name) {
    form = Form{};
    form.file_name = file_name;
    help_key_sel = program_help_screen;
    set_program_help(form_help);
    // Has to come before draw_frame, since the drawing functions take their colours from the
    // global colors.
    load_default_settings();  // the program's own screens keep the built-in colours
    int fields_read = 0;
    // The file is read in order, so the fields from fields_read on are the lacking ones. With 5
    // read, the version and four password characters came from the file, and the marks from 5 up
    // make save name the password, the colours and the flag.
    form.state = read_site_settings(file_name, form.settings, fields_read);
    // A damaged file keeps what it holds, and F4 names the rest. (Nothing
    // read: the start notice has said that all is built-in.)
    if (form.state == SysFileState::malformed && fields_read > 0)
        for (int i = fields_read; i < site_field_count; ++i)
            form.built_in[static_cast<std::size_t>(i)] = true;
    draw_frame();
    draw_form();
    show_start_notice(fields_read);
    int field = version_field;
    for (;;) {
        if (!form.message_pending) show_field_help(field);
        // Cleared after the test and before the edit, so a message survives exactly one pass and
        // one set during the edit is kept for the next.
        form.message_pending = false;
        select_form_window();
        use_form_colours();
        int key = edit_field(field);
        select_form_window();
        use_form_colours();
        // Shows the stored value again, which removes a highlight or a typed text that was not
        // accepted.
        draw_field(field);
        if (key == stay_on_field) continue;
        // A field that ended because it was full acts like Enter and moves on to the next one.
        if (is_field_filled(key)) key = kbd::ENTER;
        switch (key) {
        case kbd::ESC:
            // The only way out of the loop. After a no, as after F2, F3 and F4, the same field is
            // edited again.
            if (confirm_quit()) return;
            break;
        case kbd::F2: load_colours(monochrome_colors(), "Monochrome defaults loaded."); break;
        case kbd::F3: load_colours(colour_scheme_colors(), "Colour defaults loaded."); break;
        case kbd::F4: save(); break;
        default: field = next_field(field, key); break;
        }
    }
}
