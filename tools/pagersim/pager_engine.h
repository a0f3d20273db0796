// The pager side of the cradle protocol: entry handshake, password, the
// write commands "B", "E", "G" and the read commands "F", "H". Bytes go in one
// at a time; each call returns what the pager answers. No I/O, no clock.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sim {

enum class Family { wide, alpha };

// The pager's programmable memory.
struct PagerMemory {
    std::array<std::uint8_t, 56> system{};                    // 0x0000..0x0037
    std::array<std::array<std::uint8_t, 16>, 12> messages{};  // 0x0040..0x00F0
    std::array<std::uint8_t, 3> clock{};                      // 0xF000..0xF002
    std::string password;  // four bytes, or empty when the pager is not locked
    int wrong_attempts = 0;
    bool locked_for_good = false;
};

// A pager as it leaves the factory (the memory a new pager of a batch has).
PagerMemory factory_memory();

// Misbehaviour on request, for tests of the program's failure paths.
struct Faults {
    int silent_stx = 0;             // STX bytes left unanswered before the first ACK
    std::string no_ack;             // command letters answered with NAK instead of ACK
    int verdict = -1;               // entry verdict byte sent instead of the right one
    int bad_checksum_at = -1;       // address of a read record sent with a wrong checksum
    int lower_case_at = -1;         // address of a read record sent in lower-case hex
    bool extra_record = false;      // the record at 0x00F0 in the answer to "H"
    long silent_after = -1;         // bytes received after which nothing is answered
    bool refuse_clock = false;      // the clock record's transfer answered with NAK
    int store_wrong_at = -1;        // memory address whose written byte is stored wrong (low bit flipped)
    bool leave_after_read = false;  // command mode ends after the answer to "H"
};

inline constexpr int NAK = 0x15;

class PagerEngine {
public:
    PagerEngine(Family family, int model_byte, int link_mask, Faults injected = {});

    // One byte from the program; the pager's answer (often empty).
    std::string on_byte(std::uint8_t byte);
    // The line has been quiet for a while: a half-done exchange is dropped.
    void on_silence();

    PagerMemory memory;

    // What happened, newest last (bounded): commands with their outcome, and
    // every protocol fault seen.
    std::deque<std::string> received;
    std::deque<std::string> faults;

    // True once after each completed programming (the clock record, the last
    // step of a programming, was written).
    bool take_completed();
    // True once after the message memory was read back following a
    // completed programming (a programmer that verifies its write).
    bool take_read_back();
    // True once after anything of the state changed that is worth saving.
    bool take_changed();

private:
    enum class State {
        idle,
        opened,
        identified,
        entry_password,
        command,
        new_password_1,
        new_password_2,
        records
    };

    std::string on_idle(std::uint8_t b);
    std::string on_opened(std::uint8_t b);
    std::string on_identified(std::uint8_t b);
    std::string on_command(std::uint8_t b);
    std::string on_records(std::uint8_t b);
    std::string on_frame_byte(std::uint8_t b);
    std::string frame_complete();
    std::string acknowledge(char letter);
    std::string answer_system();
    std::string answer_messages();
    std::string record_text(int address, const std::uint8_t* data, int count) const;
    std::string finish_transfer();
    void check_record_line();
    std::string reopen();

    void note(const std::string& text);
    void fault(const std::string& text);

    Family family_;
    int model_;
    int mask_;
    Faults faults_;
    State state_ = State::idle;
    long bytes_seen_ = 0;
    int stx_ignored_ = 0;
    bool silent_noted_ = false;

    std::string frame_;           // a password frame being received
    std::string first_password_;  // the first frame of "B"
    char area_ = 0;               // 'E' or 'G' while records come in
    std::string record_line_;
    bool record_too_long_ = false;
    int transfer_records_ = 0;
    bool transfer_bad_ = false;
    struct Pending {
        int address;
        std::vector<std::uint8_t> data;
    };
    std::vector<Pending> pending_;

    bool completed_ = false;
    bool awaiting_read_back_ = false;
    bool read_back_ = false;
    bool changed_ = false;
};

}  // namespace sim
