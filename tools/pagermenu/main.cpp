// pagermenu: the family menu around the editors, and the preparation of a
// working folder for them (--init).
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "config/site_settings.h"
#include "family_menu.h"
#include "image/model.h"
#include "platform/overlay.h"
#include "platform/process.h"
#include "platform/program_lookup.h"
#include "platform/terminal.h"
#include "tui/system_settings.h"
#include "working_folder.h"

namespace {

constexpr const char* program_name = "pagermenu";
constexpr const char* setup_program = "pagersetup";

// The strings stay empty for options not given, and the menu treats an empty value the same way. A
// non-empty error overrides the rest.
struct Options {
    std::string init_folder;
    std::string port;
    std::string family;
    std::string model;
    bool init = false, help = false, version = false;
    std::string error;
};

// Accepts both "--port=X" and "--port X". True means that the argument was this option, even when
// its value is missing and only `error` was set; false lets the caller try the next name.
bool take_value(std::string_view arg, std::string_view name, int& i, int argc, char** argv,
                std::string& value, std::string& error) {
    // The length test comes first, so the index of '=' is within the argument. Requiring '=' keeps
    // "--portable" from passing as "--port".
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    if (arg != name) return false;
    // Stepping `i` in the caller's loop keeps the value from being parsed as an argument of its
    // own. Whatever comes next is taken, even if it starts with dashes.
    if (i + 1 >= argc)
        error = std::string(name) + " needs a value";
    else
        value = argv[++i];
    return true;
}

Options parse(int argc, char** argv) {
    Options o;
    // Stops at the first error, so that is the one reported.
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (take_value(arg, "--init", i, argc, argv, o.init_folder, o.error)) {
            // The chain goes on only while no option claims the argument; if all three decline, it
            // is unknown.
            o.init = true;
        } else if (!take_value(arg, "--port", i, argc, argv, o.port, o.error) &&
                   !take_value(arg, "--family", i, argc, argv, o.family, o.error) &&
                   !take_value(arg, "--model", i, argc, argv, o.model, o.error)) {
            o.error = "unknown argument " + std::string(arg);
        }
    }
    // Checked once the loop is done. An unknown model is no error: the menu then starts with none
    // chosen.
    if (o.error.empty() && !o.family.empty() && family_by_key(o.family) == nullptr)
        o.error = "unknown family " + o.family + " (wide or alpha)";
    return o;
}

void print_usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--port PATH] [--family wide|alpha] [--model ID]\n"
                 "       %s --init FOLDER [--port PATH]\n"
                 "Family menu of the ZUV pager code programmers: chooses the model, starts\n"
                 "wideedit or alphaedit in pager or file mode in the current folder, and the\n"
                 "site settings editor pagersetup.\n\n"
                 "  --port PATH      serial device of the cradle, handed to the editors\n"
                 "  --family NAME    the family an editor handed over from (wide or alpha)\n"
                 "  --model ID       the model to start with (97, 100, 103, 98, 101)\n"
                 "  --init FOLDER    prepare FOLDER: a settings file where there is none, and\n"
                 "                   KESTRAN.EXE and MORVISK.EXE that bring the editors back\n"
                 "                   to this menu (with --port: the port they hand on)\n"
                 "  --help           show this help and exit\n"
                 "  --version        show the version and exit\n\n"
                 "The editors and pagersetup are looked for beside this program, then on PATH.\n",
                 program_name, program_name);
}

// The settings as the editors will have them: a file that opens enables the
// 2400-baud model whatever it holds.
void load_settings() {
    // The defaults are loaded on each call before the file's values go on top, so nothing from an
    // earlier file remains. A malformed file leaves the defaults standing but still counts for the
    // 2400-baud model; a missing or unreadable one does not.
    SiteSettings s = built_in_site_settings();
    const SysFileState state = load_site_settings(sys_file_name, s);
    load_default_settings();
    if (state == SysFileState::read) apply_site_settings(s);
    system_2400 = state == SysFileState::read || state == SysFileState::malformed ? 1 : 0;
}

// A model id as handed over: a plain decimal number, else none (0).
int model_id(const std::string& text) {
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The number must use up the whole text: "97" gives 97, while "97x", an empty text and a
    // number too large for int give 0.
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

// The program name comes first, as argv[0]. With port P, file mode and model 100 the rest is
// --port, P, 1, 100. The choice must hold a model, which run_family_menu ensures for both editor
// actions.
std::vector<std::string> editor_arguments(const MenuChoice& choice, bool file_mode, const std::string& port) {
    std::vector<std::string> args{choice.family->program_name};
    if (!port.empty()) args.insert(args.end(), {"--port", port});
    args.push_back(file_mode ? "1" : "0");
    args.push_back(std::to_string(choice.model->id));
    return args;
}

// Replaces this program with the editor; returns why not when that failed.
std::string start_editor(const MenuChoice& choice, bool file_mode, const std::string& port) {
    const std::string name = choice.family->program_name;
    // Looked up before the terminal is handed over, so a missing editor costs no more than a
    // message in the menu.
    const std::string path = programs::find_program(name);
    if (path.empty()) return name + " was not found beside pagermenu or on PATH.";
    overlay::exec_file(path, editor_arguments(choice, file_mode, port));
    // Reached only when the editor did not take this program's place. The terminal is started
    // again so that the menu can show the reason.
    const std::string failure = term::start();
    // With no terminal there is no menu to carry a message, so this goes to the handler in
    // run_menu, which prints it on stderr.
    if (!failure.empty()) throw std::runtime_error(failure);
    return name + " could not be started (" + path + ").";
}

std::string run_setup() {
    const std::string path = programs::find_program(setup_program);
    if (path.empty()) return std::string(setup_program) + " was not found beside pagermenu or on PATH.";
    const int status = overlay::run_and_wait(path, {setup_program});
    // Comes before the status is looked at, because whatever the outcome the menu is drawn next.
    const std::string failure = term::start();
    if (!failure.empty()) throw std::runtime_error(failure);
    // A negative status means the program did not run; a positive one is what it ended with.
    if (status < 0) return std::string(setup_program) + " could not be started (" + path + ").";
    if (status != 0) return std::string(setup_program) + " ended with status " + std::to_string(status) + ".";
    return {};
}

int run_menu(const Options& o) {
    // Must precede the model lookup: a handed-over 2400-baud model is accepted only once
    // system_2400 is set from the file.
    load_settings();
    MenuChoice choice;
    if (!o.model.empty())
        choice = menu_choice_of(o.family.empty() ? nullptr : family_by_key(o.family), model_id(o.model));
    const std::string failure = term::start();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name, failure.c_str());
        return 1;
    }
    // An interrupt becomes an exception, so the handler below can stop the terminal before the
    // program ends.
    term::set_interrupt_handler(term::throw_interrupted);
    try {
        std::string message;
        for (;;) {
            // Read again for each menu, since pagersetup may just have written the file.
            load_settings();
            // An editor that starts does not come back here, so a message from those two actions
            // tells of a failure. An empty message from the setup program means that it went well.
            switch (run_family_menu(choice, working_folder_notice(), message)) {
            case MenuAction::leave: term::stop(); return 0;
            case MenuAction::site_settings: message = run_setup(); break;
            case MenuAction::program_pagers: message = start_editor(choice, false, o.port); break;
            case MenuAction::make_files: message = start_editor(choice, true, o.port); break;
            }
        }
    } catch (const term::Interrupted& e) {
        term::stop();
        return e.exit_status();
    } catch (const std::exception& e) {
        // The terminal is stopped first so that the error text comes out on the ordinary screen.
        term::stop();
        std::fprintf(stderr, "%s: %s\n", program_name, e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before the settings file, which holds the supervisor password, is read.
    process::keep_secrets_and_writes_safe();
    const Options o = parse(argc, argv);
    // An error wins over the other options; after it, help goes before version and version before
    // --init.
    if (!o.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name, o.error.c_str());
        print_usage(stderr);
        return 1;
    }
    if (o.help) {
        print_usage(stdout);
        return 0;
    }
    if (o.version) {
        std::printf("%s %s\n", program_name, program_version().c_str());
        return 0;
    }
    if (o.init) {
        // Preparing a folder uses no terminal, so its exceptions are caught here and only printed.
        try {
            return prepare_working_folder(o.init_folder, o.port, stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", program_name, e.what());
            return 1;
        }
    }
    return run_menu(o);
}
