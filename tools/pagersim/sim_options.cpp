/*
 * Turns the command line into a ParsedOptions: each option is registered with CLI11 together with
 * the field or callback that receives its value, and the usage text is built from those same
 * registrations. Callbacks reject bad values by throwing, and parse_options turns that into an
 * error string, so the caller gets a result to inspect instead of an exception. The link mask must
 * be set before registration because the help text quotes it, while the default model byte waits
 * until parsing has settled the family.
 */
#include "sim_options.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "image/family.h"
#include "platform/option_help.h"

namespace sim {
namespace {

const PagerFamily& descriptor(Family family) {
    return family == Family::alpha ? alpha_pager_family : wide_pager_family;
}

// The model byte a pager of the family reports unless told otherwise.
int first_model_byte(Family family) {
    // Entries with a model byte of 0 are passed over; 0 is returned only when the family lists no
    // other.
    for (const FamilyModel& m : descriptor(family).models)
        if (m.model_byte != 0) return m.model_byte;
    return 0;
}

// Decimal, or hex after 0x; the whole text.
bool parse_number(const std::string& text, long& out) {
    char* end = nullptr;
    // strtol reports overflow only through errno, so an old value must be cleared first. The tests
    // below also refuse text without digits and trailing characters, as in "12x"; out is left
    // untouched on failure.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

std::string hex_byte(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

// Returns -1 for anything unusable, the same value that means no injected verdict in Faults, so
// the caller has to refuse it. The letters give their character codes, and "0x15" gives 21.
int parse_verdict(const std::string& v) {
    if (v == "ACK") return 6;
    if (v == "I" || v == "J" || v == "K") return v[0];
    long n = 0;
    return parse_number(v, n) && n >= 0 && n <= 255 ? static_cast<int>(n) : -1;
}

// Refuses the value given to the option `name`.
[[noreturn]] void refuse(const std::string& name) { throw CLI::ValidationError(name, "bad value"); }

// An option whose value is a number from `lo` to `hi`, handed to `store`.
CLI::Option* add_number(CLI::App& app, const std::string& name, const std::string& description, long lo,
                        long hi, std::function<void(long)> store) {
    // The value is taken as text so that parse_number alone decides what a number is. The callback
    // runs during parsing, after this function has returned, so it holds its own copies of the
    // name, the limits and store.
    return app.add_option_function<std::string>(
        name,
        [name, lo, hi, store = std::move(store)](const std::string& text) {
            long n = 0;
            if (!parse_number(text, n) || n < lo || n > hi) refuse(name);
            store(n);
        },
        description);
}

// The callbacks and bound fields refer to o directly, so it must stay in place until parsing is
// done.
void add_pager_options(CLI::App& app, Options& o) {
    const std::string wide_bytes = reported_model_bytes(wide_pager_family);
    const std::string alpha_bytes = reported_model_bytes(alpha_pager_family);
    app.add_option_function<std::string>(
           "--family",
           [&o](const std::string& name) {
               if (name != "wide" && name != "alpha") refuse("--family");
               o.family = name == "alpha" ? Family::alpha : Family::wide;
           },
           "pager family (default wide)")
        ->type_name("wide|alpha");
    // The range starts at 0, which leaves a negative model free to mean that none was given.
    add_number(app, "--model",
               "model byte the pager reports (default " + std::to_string(first_model_byte(Family::wide)) +
                   " for wide,\n" + std::to_string(first_model_byte(Family::alpha)) +
                   " for alpha; wide pagers are " + wide_bytes + ", alpha " + alpha_bytes + ")",
               0, 255, [&o](long n) { o.model = static_cast<int>(n); })
        ->type_name("N");
    app.add_option("--link", o.link, "also make PATH a symlink to the pager's device")->type_name("PATH");
    app.add_option_function<std::string>(
           "--state",
           [&o](const std::string& path) {
               if (path.empty()) refuse("--state");
               o.state = path;
           },
           "state file kept up to date (default ./pagersim-state.json);\nan existing one is loaded at start")
        ->type_name("FILE");
    app.add_option("--seed", o.seed, "start from the pager memory in FILE (state file format)")
        ->type_name("FILE");
    app.add_flag("--fresh", o.fresh, "start with a factory-new pager, ignoring the state file");
    app.add_option_function<std::string>(
           "--password",
           [&o](const std::string& password) {
               // The size counts bytes, matching the four a password frame carries; a character
               // encoded in several bytes counts as several.
               if (password.size() != 4) refuse("--password");
               o.password = password;
               o.has_password = true;
           },
           "lock the pager with this four-character password")
        ->type_name("XXXX");
    app.add_flag("--batch", o.batch,
                 "after each completed programming a new pager takes the\n"
                 "place of the last (the finished ones are kept in the\n"
                 "state file under \"programmed\")");
    app.add_flag("--verified-batch", o.verified_batch,
                 "with --batch: a new pager takes the place of the last only\n"
                 "once the programmer has read it back after programming it");
    app.add_flag("--line-speed", o.line_speed, "pace the line at 1200 baud 7E1 (8.3 ms per character)");
    // The help quotes o.mask as it stands now, before any --link-mask has been read.
    add_number(app, "--link-mask", "record data mask (default the build setting " + hex_byte(o.mask) + ")", 0,
               255, [&o](long n) { o.mask = static_cast<int>(n); })
        ->type_name("N");
    app.add_flag("--quiet", o.quiet, "print only the device path");
    app.add_flag("-h,--help", o.help, "show this help and exit");
    app.add_flag("--version", o.version, "show the version and exit");
}

// drop_after is kept apart from the engine's faults because closing the line is up to the code
// that owns the pty; the engine does no I/O.
void add_fault_options(CLI::App& app, Faults& f, long& drop_after) {
    const std::string group = "Faults";
    add_number(app, "--silent-stx", "leave the first N STX bytes unanswered", 0, 1000000,
               [&f](long n) { f.silent_stx = static_cast<int>(n); })
        ->type_name("N")
        ->group(group);
    // The letters are not checked here; one that is no command simply never matches.
    app.add_option("--no-ack", f.no_ack, "answer these command letters (of B E F G H) with NAK")
        ->type_name("LETTERS")
        ->group(group);
    app.add_option_function<std::string>(
           "--verdict",
           [&f](const std::string& v) {
               // Stored before the check, which does no harm to a valid run because a refusal ends
               // the parse with an error.
               f.verdict = parse_verdict(v);
               if (f.verdict < 0) refuse("--verdict");
           },
           "entry verdict sent instead of the right one: ACK, I, J, K\nor a byte value")
        ->type_name("V")
        ->group(group);
    // ADDR must be the record's first address: 0x0040 spoils the first record of the answer to
    // "H", while 0x0041 matches none.
    add_number(app, "--bad-checksum", "send the read record at ADDR with a wrong checksum", 0, 0xFFFF,
               [&f](long n) { f.bad_checksum_at = static_cast<int>(n); })
        ->type_name("ADDR")
        ->group(group);
    add_number(app, "--lower-case", "send the read record at ADDR in lower-case hex", 0, 0xFFFF,
               [&f](long n) { f.lower_case_at = static_cast<int>(n); })
        ->type_name("ADDR")
        ->group(group);
    app.add_flag("--extra-record", f.extra_record, "include the record at 0x00F0 in the answer to \"H\"")
        ->group(group);
    // Zero is allowed and silences the pager from the first byte on.
    add_number(app, "--silent-after", "answer nothing after N received bytes", 0, 1L << 40,
               [&f](long n) { f.silent_after = n; })
        ->type_name("N")
        ->group(group);
    // Starts at 1 because the main loop takes 0 to mean that the line is never dropped.
    add_number(app, "--drop-after", "close the line after N received bytes, then offer a new one", 1,
               1L << 40, [&drop_after](long n) { drop_after = n; })
        ->type_name("N")
        ->group(group);
    app.add_flag("--refuse-clock", f.refuse_clock, "answer the clock record's transfer with NAK")
        ->group(group);
    app.add_flag("--leave-after-read", f.leave_after_read, "leave the command mode after answering \"H\"")
        ->group(group);
    // Unlike the options for read records, ADDR here names a single byte, which may lie anywhere
    // inside a written record.
    add_number(app, "--store-wrong", "acknowledge every write but store the byte at ADDR wrong", 0, 0xFFFF,
               [&f](long n) { f.store_wrong_at = static_cast<int>(n); })
        ->type_name("ADDR")
        ->group(group);
}

// Passed to both calls of option_lines, so the general and the fault options share one layout.
constexpr std::size_t column = 22;

// Lists what is registered at the time of the call, so both add functions must have run. The group
// name "Faults" has to match the one in add_fault_options.
std::string usage_text(const CLI::App& app) {
    return "Usage: pagersim [options]\n"
           "A pager in its programming cradle on a pseudo-terminal. Connect the editor\n"
           "to the device it prints (or to --link PATH) with --port.\n\n" +
           usage::option_lines(app, column) + "\nFaults, for tests of the editor:\n" +
           usage::option_lines(app, column, "Faults") +
           "\nNumbers may be given in decimal or as 0x.. hex. The pager's memory, password,\n"
           "what it received and every fault it saw are in the state file. SIGINT or\n"
           "SIGTERM ends the program cleanly.\n";
}

// "--model: bad value" and the like: the option's name, else the whole report.
std::string option_of(const CLI::ParseError& e) {
    const std::string what = e.what();
    const std::size_t colon = what.find(':');
    // Searching backwards from position 0 can only match the first character, so this tests for a
    // leading dash. A report without one is returned whole.
    return what.rfind('-', 0) == 0 && colon != std::string::npos ? what.substr(0, colon) : what;
}

}  // namespace

ParsedOptions parse_options(int argc, const char* const* argv, int link_mask) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // Has to precede add_pager_options, whose help text shows this value as the default.
    o.mask = link_mask;
    CLI::App app("", "pagersim");
    // Removes the library's own help option, so -h and --help can be registered as a plain flag
    // and the caller prints the text.
    app.set_help_flag();  // --help is the usage text
    app.allow_extras();   // unknown arguments are reported in this program's words
    // Applies to options added afterwards, so it must stay above the add calls. Of "--model 1
    // --model 2", the 2 counts.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    add_pager_options(app, o);
    add_fault_options(app, o.faults, o.drop_after);
    // Built before parsing, so the text is there even when the arguments turn out to be bad.
    parsed.usage = usage_text(app);
    try {
        app.parse(argc, argv);
        if (const std::string extra = usage::first_left_over(app); !extra.empty())
            parsed.error = "unknown option " + extra;
    } catch (const CLI::ParseError& e) {
        // Options read before the failure keep their new values, so a caller must look at error
        // before using any of them.
        parsed.error = "bad or missing value for " + option_of(e);
    }
    // Done last because --family may come after --model or be the only one given; "--family alpha"
    // alone must yield an alpha model byte.
    if (o.model < 0) o.model = first_model_byte(o.family);
    return parsed;
}

}  // namespace sim
