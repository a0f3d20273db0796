// pagersetup: the site settings editor for zendomar.sys in the current folder.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "config/site_settings.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "setup_form.h"
#include "setup_print.h"
#include "tui/system_settings.h"

namespace {

constexpr const char* program_name = "pagersetup";

void print_usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--print]\n"
                 "Site settings editor for the ZUV pager code programmers: the version text,\n"
                 "the supervisor password, the screen colours and the 2400-baud flag of\n"
                 "%s in the current folder.\n\n"
                 "  --print    show the current settings as text (the password is never shown)\n"
                 "  --help     show this help and exit\n"
                 "  --version  show the version and exit\n",
                 program_name, sys_file_name);
}

// Returns the exit status: 0 after a confirmed quit, 1 when the terminal cannot be started or the
// form fails, and the status carried by the interrupt when one ends the form.
int run_form() {
    const std::string failure = term::start();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name, failure.c_str());
        return 1;
    }
    // From here an interrupt is thrown as an exception, so it leaves the form through the handlers
    // below and the terminal is stopped before the program ends.
    term::set_interrupt_handler(term::throw_interrupted);
    try {
        run_setup_form(sys_file_name);
        term::stop();
        return 0;
    } catch (const term::Interrupted& e) {
        term::stop();
        return e.exit_status();
    } catch (const std::exception& e) {
        // The terminal is stopped before the message is printed, so that the text does not go to
        // the form's screen.
        term::stop();
        std::fprintf(stderr, "%s: %s\n", program_name, e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before the settings file, which holds the supervisor password, is read.
    process::keep_secrets_and_writes_safe();
    // Only noted while the arguments are read, so a later one can still overrule it: "--print
    // --help" shows the help and never opens the settings file.
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            print_usage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", program_name, program_version().c_str());
            return 0;
        }
        if (arg == "--print") {
            print = true;
            continue;
        }
        std::fprintf(stderr, "%s: unknown argument %s\n", program_name, argv[i]);
        print_usage(stderr);
        return 1;
    }
    // The status is 1 when the file could not be read, even though the built-in settings were
    // printed.
    if (print) return print_site_settings(sys_file_name, stdout);
    return run_form();
}
