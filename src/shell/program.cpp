#include "shell/program.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "config/system_file.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "link/serial_line.h"
#include "platform/overlay.h"
#include "platform/terminal.h"
#include "shell/edit_session.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"

namespace {

constexpr int abnormal_model_error = 18;

// The command line may give the models of the model menu.
bool is_family_model(int id) {
    const FamilyModel* model = find_model(id);
    return model != nullptr && in_model_menu(*model);
}

void set_encoding_family() {
    const FamilyModel* model = find_model(pauid);
    if (model != nullptr && model->encoding_family >= 0)
        pajid = static_cast<decltype(pajid)>(model->encoding_family);
}

// Replaces the program with the menu program; returns only when that failed.
void overlay_menu_program(int model_id) {
    term::stop();
    trace_close();  // the new program image would drop what is not yet written
    const std::string program = this_family().menu_program;
    overlay::exec_program(program, {program, program, std::to_string(model_id)});
}

// Takes an option's value, from "--opt=value" or the next argument.
bool take_value(std::string_view arg, std::string_view name, int& i, int argc, const char* const* argv,
                std::string& value, std::string& error) {
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    if (arg != name) return false;
    if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return true;
    }
    value = argv[++i];
    return true;
}

std::string trimmed_version() {
    std::string v = default_version;
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}

void print_usage(std::FILE* out) {
    const PagerFamily& family = this_family();
    std::string ids;
    for (const FamilyModel& m : family.models)
        if (in_model_menu(m)) ids += (ids.empty() ? "" : ", ") + std::to_string(m.id);
    std::fprintf(out,
                 "Usage: %s [--port PATH] [--trace FILE] [HELP_SELECTOR [MODEL_ID]]\n"
                 "ZUV pager code programmer.\n\n"
                 "  HELP_SELECTOR  0 (the default): F4 programs pagers; any other number:\n"
                 "                 F4 saves a configuration file\n"
                 "  MODEL_ID       %s; without it, or with another id, the model menu is shown\n"
                 "  --port PATH    serial device of the programming cradle (default /dev/ttyS0)\n"
                 "  --trace FILE   write a trace of the serial line to FILE\n"
                 "  --help         show this help and exit\n"
                 "  --version      show the version and exit\n\n"
                 "Started with arguments, the program hands over to ./%s when it ends.\n",
                 this_family().program_name, ids.c_str(), family.menu_program);
}

struct TerminalSession {
    ~TerminalSession() {
        term::stop();
        trace_close();
    }
};

}  // namespace

int numeric_argument(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Modulo 2^16 throughout: the same low 16 bits as the exact value, with no overflow.
    std::uint16_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

ProgramOptions parse_options(int argc, const char* const* argv) {
    ProgramOptions o;
    int i = 1;
    for (; i < argc && o.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.size() < 2 || arg.substr(0, 2) != "--") break;  // "-5" is a number
        if (arg == "--help") {
            o.show_help = true;
        } else if (arg == "--version") {
            o.show_version = true;
        } else if (!take_value(arg, "--port", i, argc, argv, o.port, o.error) &&
                   !take_value(arg, "--trace", i, argc, argv, o.trace, o.error)) {
            o.error = "unknown option " + std::string(arg);
        }
    }
    for (; i < argc && o.error.empty(); ++i) o.positional.emplace_back(argv[i]);
    return o;
}

int run_editor(const ProgramFamily& family, const std::vector<std::string>& positional) {
    help_key_sel =
        static_cast<decltype(help_key_sel)>(positional.empty() ? 0 : numeric_argument(positional[0].c_str()));
    // A missing file has been reported and replaced by the defaults already.
    read_sys_file("zendomar");
    pauid = static_cast<decltype(pauid)>(positional.size() < 2 ? 0 : numeric_argument(positional[1].c_str()));
    if (!is_family_model(pauid) && family.model_menu() == -1) {
        error_msg(abnormal_model_error);
        if (!family.menu_exit_returns_to_menu_program) return -1;
        overlay_menu_program(0);
        return 1;
    }
    set_encoding_family();
    factory_defaults();
    editpager();
    if (positional.empty()) return 1;
    overlay_menu_program(pauid);
    return 1;  // the overlay failed
}

int program_main(const ProgramFamily& family, int argc, const char* const* argv) {
    const ProgramOptions options = parse_options(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", this_family().program_name, options.error.c_str());
        print_usage(stderr);
        return 1;
    }
    if (options.show_help) {
        print_usage(stdout);
        return 0;
    }
    if (options.show_version) {
        std::printf("%s %s\n", this_family().program_name, trimmed_version().c_str());
        return 0;
    }
    if (!options.port.empty()) link_set_port_path(options.port);
    if (!options.trace.empty() && !trace_open(options.trace)) {
        std::fprintf(stderr, "%s: cannot write the trace file %s\n", this_family().program_name,
                     options.trace.c_str());
        return 1;
    }
    const std::string failure = term::start();
    if (!failure.empty()) {
        trace_close();
        std::fprintf(stderr, "%s: %s\n", this_family().program_name, failure.c_str());
        return 1;
    }
    term::set_interrupt_handler(term::throw_interrupted);
    TerminalSession session;
    try {
        return run_editor(family, options.positional);
    } catch (const term::Interrupted& e) {
        term::stop();
        return e.exit_status();
    } catch (const std::exception& e) {
        term::stop();
        std::fprintf(stderr, "%s: %s\n", this_family().program_name, e.what());
        return 1;
    }
}
