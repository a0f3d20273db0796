#include "shell/program.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "config/system_file.h"
#include "dialogue/register_boxes.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "link/serial_line.h"
#include "platform/overlay.h"
#include "platform/terminal.h"
#include "register/register_location.h"
#include "shell/edit_session.h"
#include "tui/error_msg.h"
#include "tui/system_settings.h"
#include "workflow/pager_steps.h"

namespace {

constexpr int abnormal_model_error = 18;

// The command line may give the models of the model menu.
bool is_family_model(int id) {
    const FamilyModel* model = find_model(id);
    return model != nullptr && in_model_menu(*model);
}

// Replaces the program with the menu program; returns only when that failed.
void overlay_menu_program(int model_id) {
    term::stop();
    trace_close();  // the new program image would drop what is not yet written
    const std::string program = this_family().menu_program;
    overlay::exec_program(program, {program, program, std::to_string(model_id)});
}

// The line trace is written out however the editor's run ends.
struct TraceClosed {
    TraceClosed() = default;
    ~TraceClosed() { trace_close(); }
    TraceClosed(const TraceClosed&) = delete;
    TraceClosed& operator=(const TraceClosed&) = delete;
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
    use_model_encoding();
    factory_defaults();
    editpager();
    if (positional.empty()) return 1;
    overlay_menu_program(pauid);
    return 1;  // the overlay failed
}

int editor_main(const ProgramFamily& family, const ProgramOptions& options) {
    const TraceClosed trace;
    return term::run_full_screen(this_family().program_name, [&] {
        set_programming_settings({options.verify, options.backup});
        const reg::RegisterChoice choice =
            reg::choose_register(options.register_location, options.no_register);
        EditorRegisterDecisions decisions;
        RegisterHooks recording(choice.location, decisions);
        const InstalledHooks installed(choice.enabled ? &recording : nullptr);
        return run_editor(family, options.positional);
    });
}
