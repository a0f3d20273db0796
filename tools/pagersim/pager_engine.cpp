/*
 * Plays the pager's half of the exchange as a state machine: on_byte hands each byte to the
 * handler of the current state, and the string it returns is the complete answer, empty while more
 * input is needed. A session runs from STX through the model byte echo and, when locked, the
 * password to the command state, where letters start reads, writes or a password change. Written
 * records are checked and unmasked into pending_ as they arrive, and reach memory only when the
 * end record closes a faultless transfer. Outcomes go to the bounded logs, and the take_ methods
 * hand flags to the caller once. The public faults is a log of what went wrong, while faults_
 * holds the misbehaviour asked for.
 */
#include "pager_engine.h"

#include "image/pager_image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sim {
namespace {

constexpr std::uint8_t STX = 2, ETX = 3, ACK = 6, CR = 13, LF = 10;
constexpr std::size_t log_limit = 500;
constexpr std::size_t record_line_limit = 80;  // longer than any record of the protocol
// More data records than any memory area has bytes: a transfer beyond this is
// refused rather than kept, so an endless stream of records cannot grow without bound.
constexpr std::size_t pending_record_limit = 0x100;

// The explicit length keeps a zero byte, such as a model byte of 0, as a one-byte answer instead
// of an empty one.
std::string one(int byte) { return std::string(1, static_cast<char>(byte)); }

// Uses only the low eight bits, so an address is printed as hex2(a >> 8) + hex2(a): 0x0140 gives
// "01" and "40".
std::string hex2(int v) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not accepted, as by the program
}

void push_bounded(std::deque<std::string>& log, const std::string& text) {
    log.push_back(text);
    while (log.size() > log_limit) log.pop_front();
}

std::string printable(int b) {
    if (b >= 32 && b < 127) return "'" + one(b) + "'";
    return "0x" + hex2(b);
}

}  // namespace

// System bytes and the first message record come from a default PagerImage; the other message
// records and the clock are filled with 0xFF. The password stays empty, so such a pager opens
// without asking for one.
PagerMemory factory_memory() {
    const PagerImage start_up{};
    PagerMemory m;
    for (std::size_t i = 0; i < m.system.size(); ++i)
        m.system[i] = static_cast<std::uint8_t>(start_up.rom[i]);
    for (auto& record : m.messages) record.fill(0xFF);
    for (int i = 0; i < 16; ++i) m.messages[0][i] = static_cast<std::uint8_t>(start_up.pwr01[i]);
    m.clock.fill(0xFF);
    return m;
}

// Model and mask are cut to one byte here because on_identified compares the model with a received
// byte, and a wider value could never match its echo.
PagerEngine::PagerEngine(Family family, int model_byte, int link_mask, Faults injected)
    : memory(factory_memory()), family_(family), model_(model_byte & 0xFF), mask_(link_mask & 0xFF),
      faults_(std::move(injected)) {}

// Reading clears the flag, so one programming is reported once however often the caller asks. The
// other two take_ methods work the same way.
bool PagerEngine::take_completed() {
    const bool c = completed_;
    completed_ = false;
    return c;
}

bool PagerEngine::take_read_back() {
    const bool r = read_back_;
    read_back_ = false;
    return r;
}

bool PagerEngine::take_changed() {
    const bool c = changed_;
    changed_ = false;
    return c;
}

// Each log entry also marks the state as changed, so a caller that saves on take_changed stores
// the log even when memory is untouched.
void PagerEngine::note(const std::string& text) {
    push_bounded(received, text);
    changed_ = true;
}

void PagerEngine::fault(const std::string& text) {
    push_bounded(faults, text);
    changed_ = true;
}

std::string PagerEngine::on_byte(std::uint8_t b) {
    ++bytes_seen_;
    // With silent_after = 3, bytes 1 to 3 are handled as usual and byte 4 onwards gets no answer
    // and moves no state. The count covers the engine's whole life, so a new STX does not end the
    // silence.
    if (faults_.silent_after >= 0 && bytes_seen_ > faults_.silent_after) {
        // Logged once, or a talkative sender would push the useful entries out of the bounded log.
        if (!silent_noted_) fault("line silent from byte " + std::to_string(bytes_seen_));
        silent_noted_ = true;
        return "";
    }
    switch (state_) {
    case State::idle: return on_idle(b);
    case State::opened: return on_opened(b);
    case State::identified: return on_identified(b);
    case State::command: return on_command(b);
    case State::records: return on_records(b);
    case State::entry_password:
    case State::new_password_1:
    case State::new_password_2: return on_frame_byte(b);
    }
    return "";
}

void PagerEngine::on_silence() {
    // Only a password or record exchange is dropped. A pager in the opened, identified or command
    // state waits on, so a program may pause between commands without a new handshake.
    if (state_ == State::records || !frame_.empty() || state_ == State::new_password_2 ||
        state_ == State::new_password_1 || state_ == State::entry_password) {
        fault("line went quiet in the middle of an exchange; dropped");
        state_ = State::idle;
        frame_.clear();
        record_line_.clear();
        // Records kept so far are discarded with the state, so an interrupted transfer writes
        // nothing.
        pending_.clear();
    }
}

// STX opens the command mode from any state: a program that starts over
// after a broken exchange finds the pager ready.
std::string PagerEngine::reopen() {
    // The count is never reset. With silent_stx = 2 the first two STX go unanswered and the third
    // gets ACK, as does each later one that comes here.
    if (stx_ignored_ < faults_.silent_stx) {
        ++stx_ignored_;
        return "";
    }
    state_ = State::opened;
    return one(ACK);
}

std::string PagerEngine::on_idle(std::uint8_t b) {
    if (b == STX) return reopen();
    fault("byte " + printable(b) + " outside the command mode ignored");
    return "";
}

std::string PagerEngine::on_opened(std::uint8_t b) {
    if (b == STX) return reopen();
    if (b == 'A') {
        state_ = State::identified;
        // The program has to send this same byte back before it learns the entry verdict.
        return one(model_);
    }
    fault("expected \"A\" after STX, got " + printable(b));
    state_ = State::idle;
    return one(NAK);
}

std::string PagerEngine::on_identified(std::uint8_t b) {
    if (b != model_) {
        fault("model byte echoed as " + printable(b));
        state_ = State::idle;
        return one('I');
    }
    int verdict = ACK;
    // The permanent lock is tested first, so a locked-out pager answers 'K' and never gets as far
    // as asking for its password.
    if (memory.locked_for_good)
        verdict = 'K';
    else if (!memory.password.empty())
        verdict = 'J';
    // An injected verdict steers the state as well as the answer: a forced ACK opens the command
    // state even on a pager with a password, and a forced 'J' makes it wait for a password frame.
    if (faults_.verdict >= 0) verdict = faults_.verdict & 0xFF;
    note(std::string("entry: verdict ") + (verdict == ACK ? "ACK" : printable(verdict)));
    state_ = verdict == ACK ? State::command : verdict == 'J' ? State::entry_password : State::idle;
    frame_.clear();
    return one(verdict);
}

// Callers test the first byte of the result and start the command only on ACK. After an injected
// NAK the pager stays in the command state, ready for the next letter.
std::string PagerEngine::acknowledge(char letter) {
    if (faults_.no_ack.find(letter) != std::string::npos) {
        note(std::string("command ") + letter + ": not acknowledged (fault injected)");
        return one(NAK);
    }
    return one(ACK);
}

std::string PagerEngine::on_command(std::uint8_t b) {
    switch (b) {
    case STX: return reopen();
    case 'B': {
        const std::string a = acknowledge('B');
        if (a[0] == ACK) state_ = State::new_password_1, frame_.clear();
        return a;
    }
    // Both write commands collect records the same way; area_ remembers the letter, which later
    // decides the addresses allowed. Everything about the former transfer is reset here, since an
    // abandoned one can leave its counters and bad mark behind.
    case 'E':
    case 'G': {
        const std::string a = acknowledge(static_cast<char>(b));
        if (a[0] == ACK) {
            state_ = State::records;
            area_ = static_cast<char>(b);
            record_line_.clear();
            record_too_long_ = false;
            transfer_records_ = 0;
            transfer_bad_ = false;
            pending_.clear();
        }
        return a;
    }
    case 'F': {
        const std::string a = acknowledge('F');
        if (a[0] != ACK) return a;
        note("command F: system data read");
        // The ACK and all records leave as one answer, and the state stays at command.
        return a + answer_system();
    }
    case 'H': {
        const std::string a = acknowledge('H');
        if (a[0] != ACK) return a;
        note("command H: message memory read");
        // Only the first acknowledged "H" after a clock write counts as a read-back. A read before
        // programming, or one refused by no_ack, leaves the flags alone.
        if (awaiting_read_back_) read_back_ = true, awaiting_read_back_ = false;
        if (faults_.leave_after_read) {
            note("command mode left after the read (fault injected)");
            state_ = State::idle;
        }
        return a + answer_messages();
    }
    default: fault("unknown command " + printable(b)); return one(NAK);
    }
}

// Password frames: STX, four bytes, ETX.
std::string PagerEngine::on_frame_byte(std::uint8_t b) {
    // STX matters only as the first byte. After it the frame is split by position, so the four
    // password bytes may have any value, including those of STX and ETX.
    if (frame_.empty() && b != STX) {
        fault("password frame does not start with STX but " + printable(b));
        state_ = State::idle;
        return one('I');
    }
    frame_ += static_cast<char>(b);
    if (frame_.size() < 6) return "";
    const bool framed = static_cast<std::uint8_t>(frame_[5]) == ETX;
    const std::string password = frame_.substr(1, 4);
    frame_.clear();
    if (!framed) {
        fault("password frame does not end with ETX");
        // A bad frame during entry ends the session, while one during a password change returns to
        // the command state, where the old password still holds.
        state_ = state_ == State::entry_password ? State::idle : State::command;
        return one('I');
    }
    // Kept from the first frame of "B" so that the second can be compared with it.
    first_password_ = state_ == State::new_password_1 ? password : first_password_;
    switch (state_) {
    case State::entry_password: {
        const bool clear_code = family_ == Family::alpha && password == std::string(4, '\0');
        if (clear_code || password == memory.password) {
            note(clear_code ? "password cleared by the clear code" : "password accepted");
            if (clear_code) memory.password.clear();
            memory.wrong_attempts = 0;
            state_ = State::command;
            return one(ACK);
        }
        // The count lives in memory, not in the session, so it carries over from one entry to the
        // next: two wrong tries answer 'I', the third 'K' and the lock. An accepted password sets
        // it back to 0.
        ++memory.wrong_attempts;
        state_ = State::idle;
        if (memory.wrong_attempts >= 3) {
            memory.locked_for_good = true;
            fault("third wrong password: pager locked for good");
            return one('K');
        }
        fault("wrong password (attempt " + std::to_string(memory.wrong_attempts) + ")");
        return one('I');
    }
    case State::new_password_1: state_ = State::new_password_2; return one('J');
    case State::new_password_2:
        state_ = State::command;
        if (password != first_password_) {
            fault("new password: the two frames differ");
            return one('I');
        }
        memory.password = password == std::string(4, '\0') ? "" : password;
        note("command B: new password set");
        return one(ACK);
    default: return "";
    }
}

std::string PagerEngine::on_records(std::uint8_t b) {
    // No record contains STX, so it can only mean that the program is starting over.
    if (b == STX) {
        fault(std::string("command ") + area_ + ": transfer abandoned");
        pending_.clear();
        return reopen();
    }
    // A colon inside a record means its line end was lost. The transfer is already spoiled, but
    // collecting restarts at this colon so that later faults are still logged by record.
    if (b == ':' && !record_line_.empty()) {
        fault(std::string("command ") + area_ + ": record cut short");
        transfer_bad_ = true;
        record_line_.clear();
    }
    // Bytes past the limit are dropped and the fault is logged once; the line end then discards
    // the whole record.
    if (record_line_.size() >= record_line_limit) {
        if (!record_too_long_) fault(std::string("command ") + area_ + ": record too long");
        record_too_long_ = true;
        transfer_bad_ = true;
    } else {
        record_line_ += static_cast<char>(b);
    }
    if (b != LF) return "";
    if (record_too_long_) {
        record_line_.clear();
        record_too_long_ = false;
        return "";
    }
    // The end record must match to the letter, CR and LF included. Good and bad data records alike
    // get no answer; the program learns the outcome only here.
    if (record_line_ == ":00000001FF\r\n") return finish_transfer();
    check_record_line();
    record_line_.clear();
    return "";
}

// Checks one data record and keeps its bytes until the end record.
void PagerEngine::check_record_line() {
    const std::string& r = record_line_;
    const std::string where =
        std::string("command ") + area_ + ": record " + std::to_string(transfer_records_ + 1) + ": ";
    ++transfer_records_;
    auto bad = [&](const std::string& why) {
        fault(where + why);
        transfer_bad_ = true;
    };
    // The shortest record has 13 characters: the colon, eight digits of count, address and type,
    // two of checksum, then CR and LF.
    if (r.size() < 13 || r[0] != ':' || r[r.size() - 2] != CR) return bad("malformed framing");
    const std::string digits = r.substr(1, r.size() - 3);
    if (digits.size() % 2 != 0) return bad("odd number of hex digits");
    std::array<int, record_line_limit / 2> bytes{};
    int n = 0;
    for (std::size_t i = 0; i + 1 < digits.size() && n < static_cast<int>(bytes.size()); i += 2) {
        const int hi = hex_value(digits[i]), lo = hex_value(digits[i + 1]);
        if (hi < 0 || lo < 0) return bad("not upper-case hex");
        bytes[static_cast<std::size_t>(n++)] = hi * 16 + lo;
    }
    const int count = bytes[0];
    const int address = bytes[1] * 256 + bytes[2];
    // The five extra bytes are count, two of address, type and checksum, so a 16-byte record must
    // hold 21.
    if (n != count + 5) return bad("byte count does not match");
    if (bytes[3] != 0) return bad("record type " + hex2(bytes[3]));
    // The checksum makes all bytes add up to a multiple of 256: 01 00 00 00 05 needs FA, as 1 + 5
    // + 0xFA = 0x100.
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += bytes[static_cast<std::size_t>(i)];
    if ((sum & 0xFF) != 0) return bad("checksum wrong");
    // The upper bounds are exclusive: eight bytes at 0x30 end at 0x38 and pass, nine do not.
    // finish_transfer indexes the arrays without further tests and relies on these ranges.
    const bool system = address + count <= 0x38;
    const bool clock = address >= 0xF000 && address + count <= 0xF003;
    const bool messages = address >= 0x40 && address + count <= 0x100;
    if (area_ == 'E' ? !(system || clock) : !messages)
        return bad("address " + hex2(address >> 8) + hex2(address) + " outside the memory");
    if (pending_.size() >= pending_record_limit) return bad("more records than the memory holds");
    Pending p{address, {}};
    // Unmasking comes after the checksum, which covers the bytes as sent. With a mask of 0x0F, a
    // received 0x35 is kept as 0x3A.
    for (int i = 0; i < count; ++i)
        p.data.push_back(static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(4 + i)] ^ mask_));
    pending_.push_back(std::move(p));
}

// A transfer is taken whole or not at all: a broken one leaves the memory
// as it was, and the pager answers NAK.
std::string PagerEngine::finish_transfer() {
    record_line_.clear();
    // Set whatever the outcome, so a refused program can send the command letter again without a
    // new handshake.
    state_ = State::command;
    const std::string what =
        std::string("command ") + area_ + ": " + std::to_string(transfer_records_) + " records";
    if (transfer_bad_ || pending_.empty()) {
        if (pending_.empty() && !transfer_bad_) fault(what + ", nothing to write");
        note(what + ", refused");
        pending_.clear();
        return one(NAK);
    }
    const bool clock_transfer =
        std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.address >= 0xF000; });
    // The refusal covers the whole transfer, including system records sent along with the clock.
    if (clock_transfer && faults_.refuse_clock) {
        note(what + ", refused (fault injected)");
        pending_.clear();
        return one(NAK);
    }
    bool clock_written = false;
    for (Pending& p : pending_) {
        for (std::size_t i = 0; i < p.data.size(); ++i) {
            const int a = p.address + static_cast<int>(i);
            // The byte is spoiled but the transfer still gets its ACK, so only reading back
            // reveals it. The default of -1 matches no address.
            if (a == faults_.store_wrong_at) {
                note("byte at " + hex2(a >> 8) + hex2(a) + " stored wrong (fault injected)");
                p.data[i] ^= 0x01;
            }
            // Message addresses split into record and offset: 0x57 lies 0x17 past 0x40, which is
            // record 1, byte 7.
            if (a >= 0xF000)
                memory.clock[a - 0xF000] = p.data[i], clock_written = true;
            else if (a >= 0x40)
                memory.messages[(a - 0x40) / 16][(a - 0x40) % 16] = p.data[i];
            else
                memory.system[a] = p.data[i];
        }
    }
    pending_.clear();
    note(what + ", written");
    // A clock record without data bytes sets neither flag, as nothing was written.
    if (clock_written) completed_ = true, awaiting_read_back_ = true;
    return one(ACK);
}

std::string PagerEngine::record_text(int address, const std::uint8_t* data, int count) const {
    // The record type is 00 and adds nothing, so count, address and masked data make up the sum. A
    // total of 0x240 gives checksum 0xC0; the outer mask turns 0x100 into 00 when the low byte is
    // already zero.
    int sum = count + (address >> 8) + (address & 0xFF);
    std::string body;
    for (int i = 0; i < count; ++i) {
        const int m = data[i] ^ mask_;
        body += hex2(m);
        sum += m;
    }
    int checksum = (0x100 - (sum & 0xFF)) & 0xFF;
    if (address == faults_.bad_checksum_at) checksum = (checksum + 1) & 0xFF;
    // Only the data digits change; count, address and checksum stay in upper case.
    if (address == faults_.lower_case_at)
        for (char& c : body) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ":" + hex2(count) + hex2(address >> 8) + hex2(address) + "00" + body + hex2(checksum) + "\r\n";
}

std::string PagerEngine::answer_system() {
    std::string a;
    // Three records of 16 bytes and one of 8 cover the 56 system bytes.
    for (int r = 0; r < 4; ++r) a += record_text(16 * r, memory.system.data() + 16 * r, r < 3 ? 16 : 8);
    return a + ":00000001FF\r\n";
}

std::string PagerEngine::answer_messages() {
    std::string a;
    // The eleven usual records end with the one at 0xE0. The twelfth, at 0xF0, can be written by
    // "G" but is sent only on request.
    const int records = faults_.extra_record ? 12 : 11;
    for (int n = 0; n < records; ++n) a += record_text(0x40 + 16 * n, memory.messages[n].data(), 16);
    return a + ":00000001FF\r\n";
}

}  // namespace sim
