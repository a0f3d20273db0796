#include "working_folder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "config/site_settings.h"
#include "family_menu.h"
#include "menu_ports.h"
#include "platform/files.h"
#include "platform/program_lookup.h"
#include "tui/file_open_close.h"

namespace {

namespace fs = std::filesystem;

// Single quotes for sh, with a quote inside written as '\''.
std::string shell_quoted(const std::string& text) {
    std::string q = "'";
    // The quoting is closed, an escaped quote put in, and the quoting opened again: it's becomes
    // 'it'\''s'.
    for (const char ch : text) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// The single-quoted words from `at` on (as shell_quoted writes them), up to
// the first character outside quotes.
std::string shell_unquoted(const std::string& text, std::size_t at) {
    std::string word;
    while (at < text.size()) {
        if (text.compare(at, 2, "\\'") == 0) {
            word += '\'';
            at += 2;
        } else if (text[at] == '\'') {
            const std::size_t close = text.find('\'', at + 1);
            if (close == std::string::npos) return "";
            word += text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            break;
        }
    }
    return word;
}

// The first bytes of a regular file (a FIFO or a device gives nothing, at once).
std::string file_head(const std::string& path, std::size_t bytes) {
    const int fd = files::open_regular_for_reading(path.c_str(), files::text_file_cap);
    if (fd < 0) return {};
    std::string head(bytes, '\0');
    const ssize_t got = ::read(fd, head.data(), bytes);
    ::close(fd);
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return head;
}

// A script anyone may run (0755 less the umask): "" when written, else why not.
std::string write_executable(const std::string& path, const std::string& text) {
    ReplacementFile file = create_replacement(path.c_str(), files::Access::program);
    return write_replacement(file, text);
}

const char* settings_step(SysFileWrite result) {
    switch (result) {
    case SysFileWrite::written: return "made with the built-in settings (pagersetup changes them)";
    case SysFileWrite::declined: return "kept as it is";
    case SysFileWrite::failed: return "could not be made";
    }
    return "";
}

}  // namespace

std::string hand_over_script(const PagerFamily& family, const std::string& menu_program,
                             const std::string& port) {
    std::string script = "#!/bin/sh\n";
    script += std::string(hand_over_mark) + " " + family.program_name +
              " runs this file when it ends, with the model id second;\n"
              "# it starts the family menu again with that model and the menu's ports.\n"
              "# Written by pagermenu --init.\n";
    script += std::string(menu_assignment) + shell_quoted(menu_program) + "\n";
    script += "if [ ! -x \"$menu\" ]; then\n"
              "    echo \"" +
              std::string(family.menu_program) +
              ": the family menu $menu is gone; pagermenu --init . writes this file again.\" >&2\n"
              "    exit 127\n"
              "fi\n";
    if (!port.empty()) {
        // The menu's own ports come first; this is the folder's, for an
        // editor that was not started from the menu.
        script += "port=" + shell_quoted(port) + "\n";
        script += std::string(": \"${") + hand_over_port_variable + ":=$port}\"\n";
        script += std::string("export ") + hand_over_port_variable + "\n";
    }
    script += std::string("exec \"$menu\" --family ") + family_key(family) + " --model \"$2\"\n";
    return script;
}

std::string hand_over_target(const std::string& path) {
    const std::string text = file_head(path, 4096);
    for (const std::string& start : {std::string("\n") + menu_assignment, std::string("\nexec ")}) {
        const std::size_t at = text.find(start);
        if (at == std::string::npos) continue;
        return shell_unquoted(text, at + start.size());
    }
    return "";
}

bool is_our_hand_over(const std::string& path) {
    // 256 bytes must cover the first line and the mark; a longer mark would need more.
    const std::string head = file_head(path, 256);
    return head.rfind("#!/bin/sh\n" + std::string(hand_over_mark), 0) == 0;
}

int prepare_working_folder(const std::string& folder, const std::string& port, std::FILE* out) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(out, "pagermenu: %s is not a folder that can be made\n", folder.c_str());
        return 1;
    }
    const std::string menu_program = programs::own_executable();
    if (menu_program.empty()) {
        std::fprintf(out, "pagermenu: cannot tell where this program is\n");
        return 1;
    }
    const std::string port_path = port.empty() ? port : fs::absolute(port, ec).string();
    int status = 0;
    const std::string settings = (fs::path(folder) / sys_file_name).string();
    const SysFileWrite made = create_sys_file(settings.c_str(), built_in_site_settings());
    std::fprintf(out, "%s: %s\n", settings.c_str(), settings_step(made));
    if (made == SysFileWrite::failed) status = 1;
    for (int i = 0; i < menu_family_count(); ++i) {
        const PagerFamily& family = *menu_families()[i];
        const std::string path = (fs::path(folder) / family.menu_program).string();
        const fs::file_status status_of_name = fs::symlink_status(path, ec);
        const bool there = fs::exists(status_of_name);
        if (fs::is_symlink(status_of_name)) {
            // It could lead to another folder's hand-over file, or anyone's file.
            std::fprintf(out, "%s: a symbolic link, left as it is (%s hands over to what it leads to)\n",
                         path.c_str(), family.program_name);
            status = 1;
            continue;
        }
        if (there && !is_our_hand_over(path)) {
            std::fprintf(out, "%s: not made by pagermenu, left as it is (%s hands over to it)\n",
                         path.c_str(), family.program_name);
            status = 1;
            continue;
        }
        if (const std::string why = write_executable(path, hand_over_script(family, menu_program, port_path));
            !why.empty()) {
            std::fprintf(out, "%s: could not be written: %s\n", path.c_str(), why.c_str());
            status = 1;
            continue;
        }
        std::fprintf(out, "%s: %s, hands %s back to pagermenu\n", path.c_str(), there ? "renewed" : "made",
                     family.program_name);
    }
    return status;
}

std::string working_folder_notice() {
    SiteSettings ignored;
    switch (load_site_settings(sys_file_name, ignored)) {
    case SysFileState::missing: return "No site settings file here: built-in settings; S makes one.";
    case SysFileState::malformed: return "The site settings file is malformed: S repairs it.";
    case SysFileState::unreadable: return "The site settings file cannot be read.";
    case SysFileState::read: break;
    }
    for (int i = 0; i < menu_family_count(); ++i) {
        const char* name = menu_families()[i]->menu_program;
        std::error_code ec;
        if (!fs::exists(name, ec))
            return std::string("No ") + name +
                   " here: the editor cannot come back. pagermenu --init . adds it.";
        if (!is_our_hand_over(name))
            return std::string(name) + " here is not pagermenu's: the editor hands over to it.";
        const std::string target = hand_over_target(name);
        if (target.empty() || ::access(target.c_str(), X_OK) != 0)
            return std::string(name) + " starts a pagermenu that is gone: pagermenu --init . renews it.";
    }
    return {};
}
