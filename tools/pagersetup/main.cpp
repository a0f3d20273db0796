// pagersetup: the site settings editor for zendomar.sys in the current folder.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "config/site_settings.h"
#include "platform/option_help.h"
#include "platform/process.h"
#include "platform/program_version.h"
#include "platform/terminal.h"
#include "setup_form.h"
#include "setup_print.h"

namespace {

constexpr const char* program_name = "pagersetup";

// Carries everything the command line decides out of parse, so main can choose between an answer,
// the printed settings and the form without touching CLI11 again.
struct Options {
    bool print = false;
    usage::Request request;
};

Options parse(int argc, char** argv) {
    // Declared before app because the flags registered below keep references to its members, which
    // are filled in only when usage::parse runs.
    Options o;
    CLI::App app("", program_name);
    app.set_help_flag();  // --help is the usage text below
    app.allow_extras();   // unknown arguments are reported in this program's words
    app.add_flag("--print", o.print, "show the current settings as text (the password is never shown)");
    app.add_flag("--help", o.request.help, "show this help and exit");
    app.add_flag("--version", o.request.version, "show the version and exit");
    // Built after the flags are added, since option_lines works from app as it stands here; a flag
    // registered further down would not be described.
    o.request.usage = std::string("Usage: ") + program_name +
                      " [--print]\n"
                      "Site settings editor for the ZUV pager code programmers: the version text,\n"
                      "the supervisor password, the screen colours and the 2400-baud flag of\n" +
                      sys_file_name + " in the current folder.\n\n" + usage::option_lines(app, 11);
    o.request.error = usage::parse(app, argc, argv);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the settings file, which holds the supervisor password, is read.
    process::keep_secrets_and_writes_safe();
    return usage::run_reporting(program_name, [&] {
        const Options o = parse(argc, argv);
        if (const auto status = usage::answer(program_name, o.request, program_version())) return *status;
        // Decided before run_full_screen is entered, so the text goes to an ordinary stdout.
        if (o.print) return print_site_settings(sys_file_name, stdout);
        return term::run_full_screen(
            program_name,
            [] {
                // The form returns nothing, so this callback reports 0 whether the user saved,
                // declined or left without a change.
                run_setup_form(sys_file_name);
                return 0;
            },
            term::AtTooSmallNotice::zero_or_esc_leaves);
    });
}
