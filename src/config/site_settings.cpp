/*
 * Reads, checks and writes the site settings as a value, though the field reader it calls works on
 * the program's global settings. A read therefore saves those globals, fills them with the
 * built-in values, lets the reader overwrite them, copies the result out and puts the old values
 * back. Nothing else may rely on the globals while that is going on. The three writing functions
 * first check the settings, then differ only in how they treat an existing file.
 */
#include "config/site_settings.h"

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/system_file.h"
#include "config/text_scanner.h"
#include "image/model.h"
#include "platform/files.h"
#include "tui/file_open_close.h"

namespace {

// The running program's settings, kept aside while a file is read.
struct SavedGlobals {
    // The sizes come from the globals themselves, so the copies stay complete if those arrays
    // change.
    std::int16_t colors_[color_count];
    char version_[sizeof version];
    char superpsw_[sizeof superpsw];
    int system_2400_;

    SavedGlobals() : system_2400_(system_2400) {
        std::memcpy(colors_, colors, sizeof colors);
        std::memcpy(version_, version, sizeof version);
        std::memcpy(superpsw_, superpsw, sizeof superpsw);
    }
    // Restoring in the destructor covers every way out of the scope.
    ~SavedGlobals() {
        std::memcpy(colors, colors_, sizeof colors);
        std::memcpy(version, version_, sizeof version);
        std::memcpy(superpsw, superpsw_, sizeof superpsw);
        system_2400 = system_2400_;
    }
    // A copy would restore the globals a second time, perhaps after they had been changed on
    // purpose.
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;
};

std::string trimmed(const char* text) {
    std::string s(text);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Refuses codes 0 to 32 and 127; codes from 128 up pass, because the parameter is unsigned.
bool blank_or_control(unsigned char ch) { return ch <= ' ' || ch == 127; }

// A refused file counts as declined and leaves why untouched; only a failed write fills it.
SysFileWrite write_text(ReplacementFile&& file, const std::string& text, std::string* why) {
    if (file.refused) return SysFileWrite::declined;
    const std::string failure = write_replacement(file, text);
    if (failure.empty()) return SysFileWrite::written;
    if (why != nullptr) *why = failure;
    return SysFileWrite::failed;
}

// Here written means only that no problem was found; nothing has been put in a file yet.
SysFileWrite settings_problem(const SiteSettings& s, std::string* why) {
    const std::string problem = site_settings_problem(s);
    if (problem.empty()) return SysFileWrite::written;
    if (why != nullptr) *why = problem;
    return SysFileWrite::failed;
}

// It holds the supervisor password: a new file is its owner's alone; a file
// replaced keeps the permissions the site gave it.
files::Access access_for(const char* file_name) {
    return files::name_exists(file_name) ? files::Access::usual : files::Access::owner_only;
}

}  // namespace

std::array<std::int16_t, color_count> monochrome_colors() {
    std::array<std::int16_t, color_count> c{};
    // The array starts as zeros, so an entry that default_colors does not supply would be 0.
    std::memcpy(c.data(), default_colors, sizeof default_colors);
    return c;
}

std::array<std::int16_t, color_count> colour_scheme_colors() {
    // White on blue screens, black on cyan cautions, white on red errors, a light grey help window.
    return {15, 1, 7, 0, 15, 1, 0, 3, 8, 15, 4, 8, 0, 7, 15, 1, 15, 1, 15, 1};
}

SiteSettings built_in_site_settings() {
    SiteSettings s;
    s.version = trimmed(default_version);
    // Takes exactly ten characters whatever they are, so default_superpsw must hold at least that
    // many.
    s.password.assign(default_superpsw, site_password_length);
    s.colors = monochrome_colors();
    s.flag_2400 = 1;
    return s;
}

SysFileState read_site_settings(const char* file_name, SiteSettings& out, int& fields_read) {
    fields_read = 0;
    out = built_in_site_settings();
    std::FILE* fp = open_file(file_name, "rb");
    if (fp == nullptr)
        return files::name_exists(file_name) ? SysFileState::unreadable : SysFileState::missing;
    // Must stand before apply_site_settings, or the built-in values would be saved and later
    // restored in place of the running ones.
    const SavedGlobals keep;
    // A field the file lacks keeps its built-in value, as in the editors.
    apply_site_settings(out);
    // The flag goes through a local variable, so the built-in 1 stands when the file ends before
    // it.
    int flag = out.flag_2400;
    FileSource source(fp, longest_text_file);
    TextScanner in(source, false);
    fields_read = read_sys_fields(in, &flag);
    std::fclose(fp);  // opened for reading: nothing to lose
    // The results have to be copied out before the return, when keep puts the old globals back.
    out.version = version;
    out.password.assign(superpsw, site_password_length);
    std::memcpy(out.colors.data(), colors, sizeof colors);
    out.flag_2400 = flag;
    return fields_read < site_field_count ? SysFileState::malformed : SysFileState::read;
}

// Reads into a scratch value first, because read_site_settings fills its output even when the file
// is missing or malformed.
SysFileState load_site_settings(const char* file_name, SiteSettings& out) {
    SiteSettings read;
    int fields = 0;
    const SysFileState state = read_site_settings(file_name, read, fields);
    if (state == SysFileState::read) out = read;
    return state;
}

std::string site_settings_problem(const SiteSettings& s) {
    if (s.version.empty()) return "the version text is empty";
    if (s.version.size() > static_cast<std::size_t>(site_version_length))
        return "the version text is longer than five characters";
    for (const char ch : s.version)
        if (blank_or_control(static_cast<unsigned char>(ch))) return "the version text holds a blank";
    if (s.password.size() != static_cast<std::size_t>(site_password_length))
        return "the password is not ten characters";
    // Two characters reach from -9 to 99; -10 and 100 would each take three.
    for (const std::int16_t c : s.colors)
        if (c < -9 || c > 99) return "a colour number has more than two characters";
    return {};
}

// Indexes ten password characters without checking, so the settings must have passed
// site_settings_problem. A password ABCDEFGHIJ is written as 74 73 and so on down to 65.
std::string sys_file_text(const SiteSettings& s) {
    std::string text = s.version;
    // Last character first, as the editors read it.
    for (int i = site_password_length - 1; i >= 0; --i)
        text += " " + std::to_string(static_cast<unsigned char>(s.password[static_cast<std::size_t>(i)]));
    text += "\r\n";
    // Eight bytes hold the longest 16-bit number, -32768, with its blank and terminator.
    char number[8];
    for (const std::int16_t c : s.colors) {
        // 7 becomes "07" and -9 stays "-9"; the blank after each number also parts the last colour
        // from the flag.
        std::snprintf(number, sizeof number, c < 0 ? "%d " : "%02d ", c);
        text += number;
    }
    text += std::to_string(s.flag_2400) + "\r\n";
    return text;
}

// Clearing first and copying at most one character less than the array leaves a terminator in
// place. The flag is not applied: system_2400 keeps its value.
void apply_site_settings(const SiteSettings& s) {
    std::memset(version, 0, sizeof version);
    std::copy_n(s.version.data(), std::min(s.version.size(), sizeof version - 1), version);
    std::memset(superpsw, 0, sizeof superpsw);
    std::copy_n(s.password.data(), std::min(s.password.size(), sizeof superpsw - 1), superpsw);
    std::memcpy(colors, s.colors.data(), sizeof colors);
}

SysFileWrite write_sys_file(const char* file_name, const SiteSettings& s, std::string* why) {
    // The check comes before the file is opened, so unusable settings never lead to a question or
    // a temporary file.
    if (settings_problem(s, why) == SysFileWrite::failed) return SysFileWrite::failed;
    return write_text(open_replacement(file_name, access_for(file_name)), sys_file_text(s), why);
}

SysFileWrite replace_sys_file(const char* file_name, const SiteSettings& s, std::string* why) {
    if (settings_problem(s, why) == SysFileWrite::failed) return SysFileWrite::failed;
    return write_text(create_replacement(file_name, access_for(file_name)), sys_file_text(s), why);
}

SysFileWrite create_sys_file(const char* file_name, const SiteSettings& s, std::string* why) {
    if (settings_problem(s, why) == SysFileWrite::failed) return SysFileWrite::failed;
    // An existing name is declined without filling why, so the caller tells this case by the
    // result alone.
    if (files::name_exists(file_name)) return SysFileWrite::declined;
    return write_text(create_replacement(file_name, files::Access::owner_only), sys_file_text(s), why);
}
