/*
 * Reads the settings file once and writes a plain text report of it to the given stream. The state
 * of the read shapes the wording, and the number of fields read tells file values from built-in
 * ones. Nothing is changed, and the password appears only as set or built-in.
 */
#include "setup_print.h"

#include "colour_roles.h"
#include "config/site_settings.h"

namespace {

const char* state_text(SysFileState state) {
    switch (state) {
    case SysFileState::read: return "read";
    case SysFileState::missing: return "not found; the built-in settings";
    case SysFileState::malformed: return "malformed (it ends early or holds a field that is not a number)";
    case SysFileState::unreadable: return "cannot be read; the built-in settings";
    }
    // Reached only for a value outside the enumeration; it keeps a valid string for the %s.
    return "";
}

}  // namespace

int print_site_settings(const char* file_name, std::FILE* out) {
    SiteSettings s;
    int fields = 0;
    const SysFileState state = read_site_settings(file_name, s, fields);
    std::fprintf(out, "Settings file:        %s: %s\n", file_name, state_text(state));
    if (state == SysFileState::malformed)
        std::fprintf(
            out,
            "                      it holds its first %d of %d fields; the built-in settings for the rest\n",
            fields, site_field_count);
    std::fprintf(out, "Version text:         %s\n", s.version.c_str());
    // The version and all ten password characters take 11 fields, so a file that ends inside the
    // password counts as having none.
    std::fprintf(out, "Supervisor password:  %s (ten characters, not shown)\n",
                 fields > site_password_length ? "set" : "the built-in one");
    if (state == SysFileState::missing || state == SysFileState::unreadable)
        std::fprintf(out,
                     "2400-baud flag:       none (without a file the editors offer no 2400-baud model)\n");
    else
        std::fprintf(
            out,
            "2400-baud flag:       %d (the editors offer the 2400-baud model whenever the file exists)\n",
            s.flag_2400);
    std::fprintf(out, "Colours:\n");
    for (const ColourRole& role : colour_roles()) {
        const int c = s.colors[static_cast<std::size_t>(role.entry)];
        std::fprintf(out, "  %2d  %-22s %2d  %s\n", role.entry, role.name, c, colour_name(c));
    }
    // A malformed file also gives 1, although its values were printed.
    return state == SysFileState::read ? 0 : 1;
}
