#include "config/config_file.h"

#include <cstdio>
#include <cstring>

#include "image/addresses.h"
#include "image/family.h"
#include "image/inhibit_codes.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"
#include "tui/system_settings.h"

namespace {

// These widths serve the writer and the reader alike, so a change here moves both sides together
// and files already saved no longer line up.
constexpr int version_length = 5;
constexpr int message_length = 16;
constexpr int password_length = 4;
constexpr int code_length = 3;
constexpr int preset_count = 10;
constexpr const char* line_end = "\r\n";

// A value that does not fit its field is written as zeros, which every
// encoder refuses, so it can never shift the fields after it.
void put_number(std::string& out, long value, int width) {
    // The limit is ten to the power of width: for width 2 it is 100, so 7 becomes "07" while 100
    // and -1 both become "00".
    long limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    if (value < 0 || value >= limit) value = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.*ld", width, value);
    out += buf;
}

// An address at or above no_address is written as seven zeros.
void put_address(std::string& out, std::uint32_t cap) {
    put_number(out, cap >= no_address ? 0 : static_cast<long>(cap), 7);
}

// Exactly `width` characters: the text up to its terminator, blanks after.
void put_fixed(std::string& out, const char* text, std::size_t room, int width) {
    // The search for the terminator stops at room, so a text that fills its field without one is
    // not read past its end.
    const std::size_t len = strnlen(text, room);
    for (int i = 0; i < width; ++i) out += static_cast<std::size_t>(i) < len ? text[i] : ' ';
}

std::string system_info(const ConfigFamily& family) {
    std::string out;
    // The version is not padded: a shorter text gives a shorter line, which is why the reader
    // takes it as a word and not by width.
    out.append(version, strnlen(version, version_length));
    out += "\r\n\r";  // the line end and a CR, as the files have always had
    put_address(out, radrs1());
    put_address(out, radrs2());
    const std::uint32_t caps[4] = {radrs3(), radrs4(), radrs5(), radrs6()};
    const int subs[4] = {rma3(), rma4(), rma5(), rma6()};
    for (int i = 0; i < 4; ++i) {
        put_address(out, caps[i]);
        put_number(out, subs[i], 1);
    }
    out += line_end;
    // Nothing separates the options: 57 of one digit and one of two make 59 characters, and only
    // the widths tell the reader where each begins.
    for (const ConfigOption& option : family.options) put_number(out, option.read(), option.width);
    out += line_end;
    return out;
}

std::string messages() {
    std::string out;
    put_fixed(out, pwr01.data(), message_length, message_length);
    out += line_end;
    for (int n = 1; n <= preset_count; ++n) {
        put_fixed(out, preset_edit(n).data(), message_length, message_length);
        out += line_end;
    }
    // Unlike the messages, the password is not filled with blanks. An empty one must leave an
    // empty line, since that is how the reader recognises it.
    out.append(pagerpsw.data(), strnlen(pagerpsw.data(), password_length));
    out += line_end;
    return out;
}

// The codes in their file order: SOH, INH, HED, STX, CAN.
CodeText* const file_codes[5] = {&soh_code, &inh_code, &hed_code, &stx_code, &can_code};

std::string codes() {
    std::string out;
    for (const CodeText* code : file_codes) {
        put_fixed(out, code->data(), code_length, code_length);
        out += line_end;
    }
    out += "-1";
    return out;
}

// --- reading -------------------------------------------------------------

using AddressStore = int (*)(std::uint32_t, int);
// In address order, 3 to 6, to match the order in which system_info writes them.
constexpr AddressStore address_stores[4] = {adrs3, adrs4, adrs5, adrs6};

bool read_system_info(TextScanner& in, const ConfigFamily& family) {
    char word[version_length + 1];
    in.read_line_word(word, version_length);  // the file's version becomes ours
    // All six bytes of word are copied, so version must have room for five characters and a
    // terminator.
    std::memcpy(version, word, sizeof word);

    unsigned long cap = 0;
    unsigned long sub = 0;
    if (!in.read_digits(7, cap)) return false;
    adrs1(static_cast<std::uint32_t>(cap));
    if (!in.read_digits(7, cap)) return false;
    adrs2(static_cast<std::uint32_t>(cap));
    for (AddressStore store : address_stores) {
        if (!in.read_digits(7, cap) || !in.read_digits(1, sub)) return false;
        // The file's digit is lowered by the family's base before it is stored; with a base of 1,
        // a digit of 1 reaches the encoder as 0.
        store(static_cast<std::uint32_t>(cap), static_cast<int>(sub) - this_family().subaddress_base);
    }
    in.get();  // the line end
    unsigned long value = 0;
    for (const ConfigOption& option : family.options) {
        if (!in.read_digits(option.width, value)) return false;
        // The encoder's result is not looked at, so a refused value does not end the load. The
        // offset turns the file's count into the encoder's: at position 13 (rpih) it is 1, so the
        // digit 1 is stored as 0.
        option.store(static_cast<int>(value) - option.store_offset);
    }
    // The power-on message that follows is read by character count, so a line end left here would
    // become its first character.
    in.get();  // the line end
    return true;
}

// A fixed-width text of `width` characters into text (width + 1 bytes); one
// cut short by the end of the file is filled up with blanks. Returns how many
// characters the file gave.
int read_fixed(TextScanner& in, char* text, int width) {
    const int got = in.read_chars(text, width);
    for (int i = got; i < width; ++i) text[i] = ' ';
    text[width] = '\0';
    return got;
}

// Nothing is changed when the file has already ended. A message cut short, say after 10
// characters, is still stored with six blanks behind it, but false is returned so that the load
// stops there.
bool read_message(TextScanner& in, EditText& text, TextCopy copy) {
    char buf[message_length + 1];
    const int got = read_fixed(in, buf, message_length);
    if (got == 0) return false;
    std::memcpy(text.data(), buf, sizeof buf);
    copy();
    if (got < message_length) return false;
    in.get();  // the line end
    return true;
}

// Up to four characters; an empty line is an empty password.
bool read_password(TextScanner& in) {
    // A file that ends here leaves the old password alone, whereas a line end straight away stores
    // an empty one.
    int ch = in.get();
    if (ch < 0) return false;
    std::array<char, password_length + 1> typed{};
    int n = 0;
    while (ch >= 0 && ch != '\n') {
        typed[static_cast<std::size_t>(n++)] = static_cast<char>(ch);
        // A full password ends the loop by its length, so its line end has to be taken here; a
        // shorter one ends when the loop itself meets the line end.
        if (n == password_length) {
            in.get();  // the line end
            break;
        }
        ch = in.get();
    }
    pagerpsw = typed;
    // paswrd() takes no argument, so pas1 has to be filled before the call; the clearing leaves
    // zeros behind a short password.
    pas1.fill('\0');
    std::memcpy(pas1.data(), typed.data(), password_length);
    paswrd();
    return true;
}

bool read_messages(TextScanner& in) {
    if (!read_message(in, pwr01, pwrwrd)) return false;
    for (int n = 1; n <= preset_count; ++n)
        if (!read_message(in, preset_edit(n), preset_copy(n))) return false;
    return read_password(in);
}

// Works in two passes: first the texts are read in file order, then those that were read are
// encoded in another order. The second pass also runs after a short file, so the codes before the
// break still reach the image.
bool read_codes(TextScanner& in) {
    constexpr int code_count = 5;
    bool read[code_count] = {};
    bool whole = true;
    for (int i = 0; i < code_count && whole; ++i) {
        char buf[code_length + 1];
        const int got = read_fixed(in, buf, code_length);
        if (got == 0) {
            whole = false;
            break;
        }
        std::memcpy(file_codes[i]->data(), buf, sizeof buf);
        read[i] = true;
        // A code cut short counts as read but ends the part: "01" at the end of the file becomes
        // "01" and a blank, is stored, and false is returned.
        whole = got == code_length;
        // After the last code nothing more is taken, so the closing "-1" is neither read nor
        // checked.
        if (whole && i < code_count - 1) in.get();  // the line end
    }
    // Stored in the order SOH, HED, INH, CAN, STX (file positions 0, 2, 1, 4, 3).
    using CodeStore = int (*)(int);
    // file_pos indexes both file_codes and read, so {2, hed} encodes the text of the third code
    // line.
    struct Store {
        int file_pos;
        CodeStore store;
    };
    const Store stores[code_count] = {{0, soh}, {2, hed}, {1, inh}, {4, can}, {3, stx}};
    for (const Store& s : stores)
        if (read[s.file_pos]) s.store(code_value(file_codes[s.file_pos]->data()));
    return whole;
}

}  // namespace

std::array<ConfigOption, config_option_count> make_config_options(const FamilyConfigOptions& f) {
    const auto same = [](int (*read)(), int (*store)(int)) { return ConfigOption{read, store, 1, 0}; };
    return {{
        same(rarm, arm),
        same(rarn, arn),
        same(rartim, artim),
        same(rmemm, memm),
        same(rmemn, memn),
        f.escalation,
        f.alert_frequency,
        f.alert_mode,
        f.low_frequency,
        f.low_mode,
        f.range_indicator,
        same(rdspart, dspart),
        ConfigOption{rrpih, rpih, 1, 1},
        same(rrpchk, rpchk),
        same(rdspm, dspm),
        same(rclkdsp, clkdsp),
        same(rautdel, autdel),
        same(rtomem, tomem),
        f.prompt_time,
        same(rerralt, erralt),
        // mail drop of the twelve address slots
        same(rinmod1a, inmod1a),
        same(rinmod1b, inmod1b),
        same(rinmod1c, inmod1c),
        same(rinmod1d, inmod1d),
        same(rinmod2a, inmod2a),
        same(rinmod2b, inmod2b),
        same(rinmod2c, inmod2c),
        same(rinmod2d, inmod2d),
        same(rinmod3, inmod3),
        same(rinmod4, inmod4),
        same(rinmod5, inmod5),
        same(rinmod6, inmod6),
        same(rmsgnop, msgnop),
        same(rmsgnoi, msgnoi),
        f.secondary_alert,
        f.primary_alert,
        f.low_secondary,
        f.low_primary,
        // data type of the twelve address slots
        same(rrxdt1a, rxdt1a),
        same(rrxdt1b, rxdt1b),
        same(rrxdt1c, rxdt1c),
        same(rrxdt1d, rxdt1d),
        same(rrxdt2a, rxdt2a),
        same(rrxdt2b, rxdt2b),
        same(rrxdt2c, rxdt2c),
        same(rrxdt2d, rxdt2d),
        same(rrxdt3, rxdt3),
        same(rrxdt4, rxdt4),
        same(rrxdt5, rxdt5),
        same(rrxdt6, rxdt6),
        f.printout,
        same(rrcvinh, rcvinh),
        same(runuend, unuend),
        f.language,
        same(rlength, length),
        same(rfwrd, fwrd),
        same(rwrdcnv, wrdcnv),
        same(rpwron, pwron),
    }};
}

// A step outside 0 to 2 gives an empty text.
std::string format_config_part(const ConfigFamily& family, int step) {
    switch (step) {
    case 0: return system_info(family);
    case 1: return messages();
    case 2: return codes();
    default: return {};
    }
}

std::string format_config(const ConfigFamily& family) {
    std::string out;
    for (int step = 0; step < config_step_count; ++step) out += format_config_part(family, step);
    return out;
}

bool config_holds_password() { return strnlen(pagerpsw.data(), password_length) > 0; }

std::string config_without_password(const std::string& text, bool& had_password) {
    constexpr int password_line = 15;
    had_password = false;
    std::size_t start = 0;
    for (int line = 1; line < password_line; ++line) {
        start = text.find('\n', start);
        if (start == std::string::npos) return text;
        ++start;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return text;  // no line end: not a whole file
    // The cut stops before the CR, so the line keeps its CR LF and the lines after it keep their
    // numbers.
    if (end > start && text[end - 1] == '\r') --end;
    had_password = end > start;
    return text.substr(0, start) + text.substr(end);
}

// Runs the three readers in file order on one scanner, each starting where the one before stopped.
// done is both the step number given to report and the count returned: a failure in the messages
// gives 1, with no completion reported for step 1.
int read_config(TextScanner& in, const ConfigFamily& family, ConfigStepReport report) {
    using StepReader = bool (*)(TextScanner&, const ConfigFamily&);
    // The lambdas drop the family argument, which only the first part needs, so that all three fit
    // one pointer type.
    const StepReader steps[config_step_count] = {
        read_system_info,
        [](TextScanner& t, const ConfigFamily&) { return read_messages(t); },
        [](TextScanner& t, const ConfigFamily&) { return read_codes(t); },
    };
    int done = 0;
    for (const StepReader step : steps) {
        if (report != nullptr) report(done, false);
        if (!step(in, family)) break;  // a short or malformed file ends here
        if (report != nullptr) report(done, true);
        ++done;
    }
    return done;
}

int read_config_text(const void* data, std::size_t size) {
    MemorySource source(data, size);
    TextScanner in(source, true);
    return read_config(in);
}
