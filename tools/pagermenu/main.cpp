// pagermenu: the family menu around the editors, and the preparation of a
// working folder for them (--init).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "config/site_settings.h"
#include "family_menu.h"
#include "image/model.h"
#include "platform/option_help.h"
#include "platform/overlay.h"
#include "platform/process.h"
#include "platform/program_lookup.h"
#include "platform/program_version.h"
#include "platform/terminal.h"
#include "tui/system_settings.h"
#include "working_folder.h"

namespace {

constexpr const char* program_name = "pagermenu";
constexpr const char* setup_program = "pagersetup";

struct Options {
    std::string init_folder;
    std::string port;
    std::string family;
    std::string model;
    bool init = false;
    usage::Request request;
};

// "97, 100, 103, 98, 101": the models of both families' menus.
std::string all_model_ids() {
    std::string ids;
    for (int i = 0; i < menu_family_count(); ++i)
        ids += (ids.empty() ? "" : ", ") + menu_model_ids(*menu_families()[i]);
    return ids;
}

// "KESTRAN.EXE and MORVISK.EXE": the files the editors hand back through.
std::string hand_over_files() {
    std::string names;
    for (int i = 0; i < menu_family_count(); ++i)
        names += (i == 0 ? "" : " and ") + std::string(menu_families()[i]->menu_program);
    return names;
}

std::string usage_text(const CLI::App& app) {
    return std::string("Usage: ") + program_name +
           " [--port PATH] [--family wide|alpha] [--model ID]\n"
           "       " +
           program_name +
           " --init FOLDER [--port PATH]\n"
           "Family menu of the ZUV pager code programmers: chooses the model, starts\n"
           "wideedit or alphaedit in pager or file mode in the current folder, and the\n"
           "site settings editor pagersetup.\n\n" +
           usage::option_lines(app, 17) +
           "\nThe editors and pagersetup are looked for beside this program, then on PATH.\n";
}

Options parse(int argc, char** argv) {
    Options o;
    CLI::App app("", program_name);
    app.set_help_flag();  // --help is the usage text
    app.allow_extras();   // unknown arguments are reported in this program's words
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--port", o.port, "serial device of the cradle, handed to the editors")->type_name("PATH");
    app.add_option("--family", o.family, "the family an editor handed over from (wide or alpha)")
        ->type_name("NAME");
    app.add_option("--model", o.model, "the model to start with (" + all_model_ids() + ")")->type_name("ID");
    const CLI::Option* init =
        app.add_option("--init", o.init_folder,
                       "prepare FOLDER: a settings file where there is none, and\n" + hand_over_files() +
                           " that bring the editors back\n"
                           "to this menu (with --port: the port they hand on)")
            ->type_name("FOLDER");
    app.add_flag("--help", o.request.help, "show this help and exit");
    app.add_flag("--version", o.request.version, "show the version and exit");
    o.request.usage = usage_text(app);
    o.request.error = usage::parse(app, argc, argv);
    o.init = init->count() > 0;
    if (o.request.error.empty() && !o.family.empty() && family_by_key(o.family) == nullptr)
        o.request.error = "unknown family " + o.family + " (wide or alpha)";
    return o;
}

// The settings as the editors will have them: a file that opens enables the
// 2400-baud model whatever it holds.
void load_settings() {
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
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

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
    const std::string path = programs::find_program(name);
    if (path.empty()) return name + " was not found beside pagermenu or on PATH.";
    overlay::exec_file(path, editor_arguments(choice, file_mode, port));
    const std::string failure = term::start();
    if (!failure.empty()) throw std::runtime_error(failure);
    return name + " could not be started (" + path + ").";
}

std::string run_setup() {
    const std::string path = programs::find_program(setup_program);
    if (path.empty()) return std::string(setup_program) + " was not found beside pagermenu or on PATH.";
    const int status = overlay::run_and_wait(path, {setup_program});
    const std::string failure = term::start();
    if (!failure.empty()) throw std::runtime_error(failure);
    if (status < 0) return std::string(setup_program) + " could not be started (" + path + ").";
    if (status != 0) return std::string(setup_program) + " ended with status " + std::to_string(status) + ".";
    return {};
}

int run_menu(const Options& o) {
    load_settings();
    MenuChoice choice;
    if (!o.model.empty())
        choice = menu_choice_of(o.family.empty() ? nullptr : family_by_key(o.family), model_id(o.model));
    return term::run_full_screen(
        program_name,
        [&] {
            std::string message;
            for (;;) {
                load_settings();
                switch (run_family_menu(choice, working_folder_notice(), message)) {
                case MenuAction::leave: return 0;
                case MenuAction::site_settings: message = run_setup(); break;
                case MenuAction::program_pagers: message = start_editor(choice, false, o.port); break;
                case MenuAction::make_files: message = start_editor(choice, true, o.port); break;
                }
            }
        },
        term::AtTooSmallNotice::zero_or_esc_leaves);
}

}  // namespace

int main(int argc, char** argv) {
    // Before the settings file, which holds the supervisor password, is read.
    process::keep_secrets_and_writes_safe();
    return usage::run_reporting(program_name, [&] {
        const Options o = parse(argc, argv);
        if (const auto status = usage::answer(program_name, o.request, program_version())) return *status;
        if (o.init) return prepare_working_folder(o.init_folder, o.port, stdout);
        return run_menu(o);
    });
}
