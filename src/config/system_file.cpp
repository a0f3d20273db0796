/*
 * Loads the site settings into global variables and substitutes built-in values for whatever the
 * file does not supply. Both file loaders share one field reader. Since the fields come in a fixed
 * order, its count alone tells which globals still need defaults. One loader reports trouble on
 * the screen and waits for a key, the other stays silent. The field reader fills in no defaults,
 * so a direct caller has to act on a short count.
 */
#include "config/system_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "image/model.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "tui/file_open_close.h"
#include "tui/system_settings.h"

namespace {

constexpr int password_length = 10;
constexpr int version_length = 5;

void wait_any_key() {
    if (kbd::getch() == 0) kbd::getch();  // an extended key's scan code too
}

constexpr int version_fields = 1;
constexpr int colour_fields = color_count;
constexpr int all_fields = version_fields + password_length + colour_fields + 1;

void show_notice(const std::string& text) {
    con::clrscr();
    con::gotoxy(10, 11);
    con::cputs(text.c_str());
    con::gotoxy(10, 13);
    con::putch(7);
    con::cputs("Press Return to Continue:");
    wait_any_key();
}

void report_missing_file() { show_notice("System File Not Found.  Setting Configuration to Default"); }

void report_damaged_file(const std::string& name) {
    show_notice("System File " + name + " Damaged.  Setting Missing Values to Default");
}

// The built-in value of every field after the first `fields_read` (a file
// that ends early must not leave an empty password or black on black).
void default_unread_fields(int fields_read) {
    if (fields_read < version_fields) std::memcpy(version, default_version, sizeof version);
    for (int n = 0; n < password_length; ++n) {
        const int i = password_length - 1 - n;  // the file's order, last character first
        // Field 1 is the version, so the code at file position n is read only when the count
        // reaches n + 2. With 4 fields read, superpsw[9] to superpsw[7] came from the file and
        // superpsw[6] down to superpsw[0] take defaults.
        if (fields_read < version_fields + 1 + n) superpsw[i] = default_superpsw[i];
    }
    for (int n = 0; n < colour_fields; ++n)
        if (fields_read < version_fields + password_length + 1 + n) colors[n] = default_colors[n];
}

}  // namespace

int read_sys_fields(TextScanner& in, int* stored_flag) {
    int fields = 0;
    char word[version_length + 1];
    int value = 0;
    // The lambda lets a failed read leave all the nested loops at once and still reach the forced
    // system_2400 below.
    [&] {
        if (!in.read_word(word, version_length)) return;
        std::memcpy(version, word, sizeof word);
        ++fields;
        // The file holds the password last character first.
        for (int i = password_length - 1; i >= 0; --i) {
            // At most three characters per code, so "065066" without a separator gives 65 for
            // superpsw[9] and 66 for superpsw[8].
            if (!in.read_int(3, value)) return;
            superpsw[i] = static_cast<char>(value & 0xFF);
            ++fields;
        }
        for (std::int16_t& colour : colors) {
            if (!in.read_int(2, value)) return;
            colour = static_cast<std::int16_t>(value);
            ++fields;
        }
        if (!in.read_int(0, value)) return;
        system_2400 = value;
        if (stored_flag != nullptr) *stored_flag = value;
        ++fields;
    }();
    // With a settings file present the 2400-baud model may always be chosen.
    system_2400 = 1;
    return fields;
}

int read_sys_text(const void* data, std::size_t size) {
    MemorySource source(data, size);
    TextScanner in(source, false);
    return read_sys_fields(in);
}

int read_sys_file(const char* array) {
    const std::string name = std::string(array == nullptr ? "" : array) + ".sys";
    std::FILE* fp = open_file(name.c_str(), "rb");
    if (fp == nullptr) {
        report_missing_file();
        load_default_settings();  // system_2400 stays: no 2400-baud model
        return -1;
    }
    con::gotoxy(10, 11);
    con::cputs("Reading System Configuration File");
    FileSource source(fp, longest_text_file);
    TextScanner in(source, false);
    const int fields = read_sys_fields(in);
    close_file(fp);
    // The flag needs no default here, because read_sys_fields has set system_2400 to 1 even when
    // the file ended early.
    if (fields < all_fields) {
        default_unread_fields(fields);
        report_damaged_file(name);
    }
    return 1;
}

int load_sys_file(const char* array) {
    const std::string name = std::string(array == nullptr ? "" : array) + ".sys";
    std::FILE* fp = open_file(name.c_str(), "rb");  // not a regular file: as no file
    if (fp == nullptr) {
        load_default_settings();
        return -1;
    }
    FileSource source(fp, longest_text_file);
    TextScanner in(source, false);
    const int fields = read_sys_fields(in);
    std::fclose(fp);
    if (fields < all_fields) default_unread_fields(fields);
    return 1;
}
