// The site settings as one value, for the programs that look after
// zendomar.sys rather than run on it: the setup program edits and writes it,
// the family menu reads it. Reading goes through the editors' own reader;
// writing produces exactly the text that reader reads back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tui/system_settings.h"

inline constexpr char sys_file_name[] = "zendomar.sys";
inline constexpr int site_password_length = 10;
inline constexpr int site_version_length = 5;

struct SiteSettings {
    std::string version;   // 1 to 5 characters, none blank
    std::string password;  // exactly ten characters; blanks fill a shorter one
    std::array<std::int16_t, color_count> colors{};
    int flag_2400 = 1;  // as stored; the editors offer the 2400-baud model whenever the file exists
    bool operator==(const SiteSettings&) const = default;
};

// The built-in settings: what the editors use without a file (version
// "4.70", the build's supervisor password, the standard colours), with the
// 2400-baud flag set as the file of a new site has it.
SiteSettings built_in_site_settings();

// "Monochrome" and "colour" schemes for the twenty colour entries.
std::array<std::int16_t, color_count> monochrome_colors();
std::array<std::int16_t, color_count> colour_scheme_colors();

enum class SysFileState {
    read,        // every field read
    missing,     // no such file
    malformed,   // it ends early or holds a field that is not a number
    unreadable,  // there, but it cannot be opened for reading (a folder, no permission)
};

// The fields of the file in its order: the version, ten password codes,
// twenty colours, the 2400-baud flag.
inline constexpr int site_field_count = 32;

// Reads the file as the editors do: `out` gets each field the file holds
// and the built-in value of each field it lacks (all of them when it cannot
// be opened); `fields_read` how many it holds, in the file's order. The
// running program's settings stay as they were.
SysFileState read_site_settings(const char* file_name, SiteSettings& out, int& fields_read);

// Reads the file with the editors' reader into `out`, leaving the running
// program's settings (colors, version, superpsw, system_2400) as they were.
// `out` is changed only when the state is `read`.
SysFileState load_site_settings(const char* file_name, SiteSettings& out);

// Empty when the settings can be written in the file's format, else why not.
std::string site_settings_problem(const SiteSettings& s);

// The file's text: the version and the ten password codes (last character
// first) on the first line, the twenty colours (two digits each) and the
// flag on the second, DOS line ends.
std::string sys_file_text(const SiteSettings& s);

// The running program's settings become `s` (colors, version, superpsw).
void apply_site_settings(const SiteSettings& s);

enum class SysFileWrite { written, declined, failed };

// Writes the settings to `file_name` atomically (a temporary file beside it,
// put on the disk, renamed into place). An existing entry is replaced only
// after caution 8 is answered with Y. Never through a symbolic link of
// another user or to another user's file. When it fails, `why` (if given)
// says why in words.
SysFileWrite write_sys_file(const char* file_name, const SiteSettings& s, std::string* why = nullptr);

// The same without asking: for a caller that has asked its own question.
SysFileWrite replace_sys_file(const char* file_name, const SiteSettings& s, std::string* why = nullptr);

// The same for a site that has no file yet: asks nothing and declines when
// an entry of that name exists.
SysFileWrite create_sys_file(const char* file_name, const SiteSettings& s, std::string* why = nullptr);
