// pagermenu: the family menu around the editors, and the preparation of a
// working folder for them (--init).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "config/site_settings.h"
#include "config/system_file.h"
#include "family_menu.h"
#include "image/model.h"
#include "menu_ports.h"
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
    std::vector<std::string> family_ports;  // --<family>-port, in menu order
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
           " [--port PATH] [--wide-port PATH] [--alpha-port PATH]\n"
           "                 [--family wide|alpha] [--model ID]\n"
           "       " +
           program_name +
           " --init FOLDER [--port PATH]\n"
           "Family menu of the ZUV pager code programmers: chooses the model, starts\n"
           "wideedit or alphaedit in pager or file mode in the current folder, and the\n"
           "site settings editor pagersetup.\n\n" +
           usage::option_lines(app, 19) + "\nWithout a port: $PAGER_PORT, else " + editors_default_port +
           ". The menu keeps its ports when an\n"
           "editor hands back to it. The editors and pagersetup are looked for beside\n"
           "this program, then on PATH.\n";
}

Options parse(int argc, char** argv) {
    Options o;
    CLI::App app("", program_name);
    app.set_help_flag();  // --help is the usage text
    app.allow_extras();   // unknown arguments are reported in this program's words
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--port", o.port, "serial device of the cradle, handed to the editors")->type_name("PATH");
    o.family_ports.resize(static_cast<std::size_t>(menu_family_count()));
    for (int i = 0; i < menu_family_count(); ++i) {
        const PagerFamily& family = *menu_families()[i];
        app.add_option(
               std::string("--") + family_key(family) + "-port", o.family_ports[static_cast<std::size_t>(i)],
               std::string("the cradle of the pagers ") + family.program_name + " programs, over --port")
            ->type_name("PATH");
    }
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

// The settings as the editors will have them: the same reader, the same
// built-in value for each field a damaged file lacks, and the 2400-baud
// model offered only while a file is there.
void load_settings() {
    system_2400 = 0;
    load_sys_file("zendomar");
}

// The chosen model, unless the settings no longer offer it (the file that
// enabled the 2400-baud model has gone); then none, and `message` says why.
void recheck_choice(MenuChoice& choice, std::string& message) {
    if (choice.model == nullptr) return;
    if (menu_choice_of(choice.family, choice.model->id).model != nullptr) return;
    message = std::string(choice.model->name) + " is no longer offered: 2400 BAUD SYSTEM IS NOT SELECTED!";
    choice = {};
}

// A model id as handed over: a plain decimal number, else none (0).
int model_id(const std::string& text) {
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The number must use up the whole text: "97" gives 97, while "97x", an empty text and a
    // number too large for int give 0.
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

std::vector<std::string> editor_arguments(const MenuChoice& choice, bool file_mode, const std::string& port) {
    std::vector<std::string> args{choice.family->program_name, "--port", port};
    args.push_back(file_mode ? "1" : "0");
    args.push_back(std::to_string(choice.model->id));
    return args;
}

// Replaces this program with the editor; returns why not when that failed.
std::string start_editor(const MenuChoice& choice, bool file_mode, const MenuPorts& ports) {
    const std::string name = choice.family->program_name;
    const std::string path = programs::find_program(name);
    if (path.empty()) return name + " was not found beside pagermenu or on PATH.";
    ports.hand_over();
    overlay::exec_file(path, editor_arguments(choice, file_mode, ports.port_for(*choice.family)));
    const std::string failure = term::start();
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

// Starts the editor of the chosen model, once the settings still offer it.
std::string start_chosen_editor(MenuChoice& choice, bool file_mode, const MenuPorts& ports) {
    load_settings();
    std::string refused;
    recheck_choice(choice, refused);
    return refused.empty() ? start_editor(choice, file_mode, ports) : refused;
}

int run_menu(const Options& o) {
    load_settings();
    const MenuPorts ports(o.port, o.family_ports);
    MenuChoice choice;
    if (!o.model.empty())
        choice = menu_choice_of(o.family.empty() ? nullptr : family_by_key(o.family), model_id(o.model));
    return term::run_full_screen(
        program_name,
        [&] {
            std::string message;
            for (;;) {
                load_settings();
                recheck_choice(choice, message);
                switch (run_family_menu(choice, ports, working_folder_notice(), message)) {
                case MenuAction::leave: return 0;
                case MenuAction::site_settings: message = run_setup(); break;
                case MenuAction::program_pagers: message = start_chosen_editor(choice, false, ports); break;
                case MenuAction::make_files: message = start_chosen_editor(choice, true, ports); break;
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
