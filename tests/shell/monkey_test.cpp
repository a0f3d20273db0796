// The whole editor under a long random key stream, headless: the edit session
// after the factory defaults, in pager mode and in file mode, with the
// virtual pager answering on the line, so that F3 and F4 really talk to it.
//
// A run ends when the keys run out. It fails on any other exception (a
// stalled program, a read past a table that throws), and whenever the image
// leaves its invariants or the text window leaves the screen. ASan and UBSan
// builds catch what a plain build cannot see.
//
// Reproduce a failure with MONKEY_SEED=<seed> (printed with every failure;
// it replaces the seed of every run, so pick the mode with --gtest_filter);
// MONKEY_KEYS=<n> sets the length of the stream, MONKEY_VERBOSE=1 lists what
// the virtual pager was asked and which files the run left.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "monkey_fixture.h"
#include "shell/edit_session.h"
#include "support/scripted_keys.h"
#include "support/scripted_line.h"

namespace {

using Rng = std::mt19937_64;

// Thrown when the program goes on without asking the user anything for far
// longer than any dialogue needs: it hangs.
struct Stalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- the key stream ---------------------------------------------------------

// The keys that matter are drawn much more often than the rest; now and then
// a whole phrase is typed (the supervisor password, a pager password, a file
// name), so that the locked page and the password questions are reached too.
std::deque<int> key_stream(Rng& rng, std::size_t count) {
    enum Kind { plain, ext, digit, letter, any_plain, any_ext, phrase, load_file };
    struct Choice {
        int weight;
        Kind kind;
        int code;
        const char* text;
    };
    static const Choice choices[] = {
        {14, ext, kbd::PGUP, nullptr},
        {10, ext, kbd::PGDN, nullptr},
        {14, plain, kbd::ENTER, nullptr},
        {5, ext, kbd::UP, nullptr},
        {5, ext, kbd::DOWN, nullptr},
        {4, ext, kbd::LEFT, nullptr},
        {4, ext, kbd::RIGHT, nullptr},
        {8, plain, ' ', nullptr},
        {12, digit, 0, nullptr},
        {8, letter, 0, nullptr},
        {3, ext, kbd::F1, nullptr},
        {3, ext, kbd::F2, nullptr},
        {4, ext, kbd::F3, nullptr},
        {4, ext, kbd::F4, nullptr},
        {5, plain, kbd::ESC, nullptr},
        {5, plain, 'Y', nullptr},
        {3, plain, 'y', nullptr},
        {3, plain, 'N', nullptr},
        {2, plain, kbd::BACKSPACE, nullptr},
        {1, any_plain, 0, nullptr},
        {1, any_ext, 0, nullptr},
        {1, phrase, 0, "SUPERVISOR\r"},
        {1, phrase, 0, "1234\r"},
        {1, phrase, 0, "1234\r1234\r"},
        {1, phrase, 0, "2\r1\r"},
        {1, phrase, 0, "TEST\r"},
        {1, load_file, 0, "12NY"},
    };
    int total = 0;
    for (const Choice& c : choices) total += c.weight;

    std::deque<int> bytes;
    while (bytes.size() < count) {
        int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
        const Choice* c = choices;
        while (pick >= c->weight) pick -= (c++)->weight;
        switch (c->kind) {
        case plain: bytes.push_back(c->code); break;
        case ext: bytes.insert(bytes.end(), {0, c->code}); break;
        case digit: bytes.push_back('0' + static_cast<int>(rng() % 10)); break;
        case letter: bytes.push_back((rng() % 2 ? 'A' : 'a') + static_cast<int>(rng() % 26)); break;
        case any_plain: bytes.push_back(1 + static_cast<int>(rng() % 255)); break;
        case any_ext: bytes.insert(bytes.end(), {0, static_cast<int>(rng() % 256)}); break;
        case load_file:  // F2, yes to losing changes, from a file, one of these names
            bytes.insert(bytes.end(), {0, kbd::F2, 'Y', '2', c->text[rng() % 4], kbd::ENTER});
            break;
        case phrase:
            for (const char* p = c->text; *p != '\0'; ++p) bytes.push_back(static_cast<unsigned char>(*p));
            break;
        }
    }
    return bytes;
}

// Keys as a user types them: a key is "waiting" only now and then, and
// always when the line has been silent for a while (nothing happens, so the
// user presses something). The second byte of an extended key is always
// waiting. Every key read also checks the invariants.
class MonkeyKeys : public kbd::KeySource {
public:
    MonkeyKeys(std::deque<int> bytes, std::uint64_t seed, serial::ScriptedLine& line)
        : bytes_(std::move(bytes)), rng_(seed ^ 0x6B657973ULL), line_(line) {}

    std::function<void()> on_key_read;  // the invariant checks

    int read_byte() override {
        if (on_key_read) on_key_read();
        kbhit_polls_ = 0;
        line_.timeouts = 0;
        line_.sent.clear();
        if (bytes_.empty()) throw kbd::ScriptedKeys::ScriptExhausted();
        const int b = bytes_.front();
        bytes_.pop_front();
        second_byte_next_ = b == 0;
        ++read_;
        return b;
    }
    bool key_waiting() override {
        if (++kbhit_polls_ > 1'000'000) throw Stalled("polls the keyboard endlessly");
        // Once the stream is spent the next read ends the run, also from a
        // wait that only gives way to a key.
        if (bytes_.empty() || second_byte_next_) return true;
        if (line_.timeouts >= 3) return true;
        return rng_() % 16 == 0;
    }
    std::size_t keys_read() const { return read_; }

private:
    std::deque<int> bytes_;
    Rng rng_;
    serial::ScriptedLine& line_;
    bool second_byte_next_ = false;
    std::size_t kbhit_polls_ = 0;
    std::size_t read_ = 0;
};

// A clock that only counts; a program that sleeps for hours between two
// keys is stalled.
class WatchdogTime : public tim::TimeSource {
public:
    void sleep_us(std::uint64_t us) override {
        clock_us_ += us;
        since_key_us_ += us;
        if (since_key_us_ > 4ULL * 3600 * 1000000) throw Stalled("sleeps for hours without a key");
    }
    tim::ClockTime now() override { return {13, 45, 30, 3}; }
    std::uint64_t monotonic_us() override { return clock_us_; }
    void key_read() { since_key_us_ = 0; }

private:
    std::uint64_t clock_us_ = 0;
    std::uint64_t since_key_us_ = 0;
};

// --- the pager on the line ----------------------------------------------------

// Kept bits: no option owns them, so only the start-up image or a pager
// read may have put a value there.
struct KeptBits {
    int entry;
    int mask;
};
constexpr KeptBits kept_bits[] = {{10, 0xFF}, {54, 0xFF}, {3, 0x04}, {4, 0xE0}};

// A pager whose kept bits differ from the start-up image, so a read that
// brings them in shows, and editing that touched them shows too.
void mark_kept_bits(sim::PagerMemory& memory) {
    const PagerImage start_up{};
    for (const KeptBits& k : kept_bits) {
        const int start = start_up.rom[static_cast<std::size_t>(k.entry)];
        auto& byte = memory.system[static_cast<std::size_t>(k.entry)];
        byte = static_cast<std::uint8_t>((byte & ~k.mask) | ((~start ^ 0x5A) & k.mask));
    }
}

// What may go wrong on the line in one run. A read that fails part-way
// leaves the image as it was, so even garbled digits never reach it.
sim::Faults random_faults(Rng& rng) {
    sim::Faults f;
    switch (rng() % 9) {
    case 0: f.silent_stx = 1 + static_cast<int>(rng() % 6); break;
    case 1: f.no_ack = std::string(1, "BEFGH"[rng() % 5]); break;
    case 2: f.verdict = static_cast<int>("IKJ\x15"[rng() % 4]); break;
    case 3: f.bad_checksum_at = 0x10 * static_cast<int>(rng() % 16); break;
    case 4: f.silent_after = 20 + static_cast<long>(rng() % 600); break;
    case 5: f.extra_record = true; break;
    case 6: f.lower_case_at = 0x10 * static_cast<int>(rng() % 16); break;
    default: break;  // a pager that behaves
    }
    return f;
}

struct RunSetup {
    std::uint64_t seed;
    int mode;  // help_key_sel
    std::size_t keys;
};

std::string describe(const RunSetup& s) {
    std::ostringstream out;
    out << "MONKEY_SEED=" << s.seed << " (help_key_sel " << s.mode << ", " << s.keys << " key bytes)";
    return out.str();
}

// --- the checks -----------------------------------------------------------------

std::string image_fault(const sim::PagerMemory& first_pager) {
    const PagerImage start_up{};
    for (int i = 0; i < rom_size; ++i)
        if (rom[static_cast<std::size_t>(i)] < 0 || rom[static_cast<std::size_t>(i)] > 255)
            return "rom entry " + std::to_string(i) + " = " +
                   std::to_string(rom[static_cast<std::size_t>(i)]);
    for (const KeptBits& k : kept_bits) {
        const auto e = static_cast<std::size_t>(k.entry);
        const int now = rom[e] & k.mask;
        if (now != (start_up.rom[e] & k.mask) && now != (first_pager.system[e] & k.mask))
            return "kept bits of rom entry " + std::to_string(k.entry) + " changed to " + std::to_string(now);
    }
    for (int n = 1; n <= 10; ++n)
        if (preset_edit(n)[16] != '\0') return "preset message " + std::to_string(n) + " not terminated";
    if (tei021[16] != '\0') return "tei021 not terminated";
    if (pwr01[16] != '\0') return "power-on message not terminated";
    if (pas1[4] != '\0') return "pas1 not terminated";
    if (pagerpsw[4] != '\0') return "pagerpsw not terminated";
    for (const CodeText* code : {&stx_code, &can_code, &inh_code, &hed_code, &soh_code})
        if ((*code)[3] != '\0') return "an inhibition code is not terminated";
    return "";
}

std::string console_fault() {
    con::TextInfo t{};
    con::gettextinfo(&t);
    if (t.winleft < 1 || t.wintop < 1 || t.winright > con::screen_width || t.winbottom > con::screen_height ||
        t.winleft > t.winright || t.wintop > t.winbottom)
        return "text window off the screen";
    if (t.curx < 1 || t.cury < 1 || t.curx > t.winright - t.winleft + 1 ||
        t.cury > t.winbottom - t.wintop + 1)
        return "cursor outside the text window";
    return "";
}

// Every configuration file saved in the run is whole (it ends with its
// closing "-1"), and no temporary file of a save is left behind.
std::string files_fault(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".tmp") return "temporary file left behind: " + name;
        if (ext != ".cfw" && ext != ".cf8") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.size() < 2 || text.compare(text.size() - 2, 2, "-1") != 0)
            return "configuration file not whole: \"" + name + "\"";
    }
    return "";
}

// Configuration files unlike those the editor writes, under names the key
// stream often types: the load-defaults menu (F2) may read any of them. Each
// ends with "-1" as a whole file does, so the check above still holds.
void seed_malformed_files(Rng& rng) {
    std::string noise;
    for (int i = 0; i < 700; ++i) noise += static_cast<char>(rng() % 256);
    std::string long_lines;
    for (int i = 0; i < 22; ++i) long_lines += std::string(300, '9') + "\r\n";
    std::string out_of_range = "99999\n\r" + std::string(46, '9') + "\r\n" + std::string(59, '9') + "\r\n";
    for (int i = 0; i < 11; ++i) out_of_range += "\x01\x1B\xFF message \x7F\x08\t  \r\n";
    out_of_range += "\xFF\xFF\xFF\xFF\r\n999\r\n-12\r\nabc\r\n\r\n";
    const std::pair<const char*, std::string> files[] = {
        {"1", "4.70\n\r0000009\r\n-1"},  // cut short
        {"2", noise + "-1"},
        {"N", long_lines + "-1"},
        {"Y", out_of_range + "-1"},
    };
    for (const auto& [name, text] : files)
        std::ofstream(std::string(name) + this_family().file_extension, std::ios::binary) << text;
}

// --- the run ------------------------------------------------------------------

class MonkeyTest : public ::testing::TestWithParam<RunSetup> {
protected:
    ScratchWorkingDir scratch_{"monkey"};  // configuration files land here
};

RunSetup with_overrides(RunSetup s) {
    if (const char* seed = std::getenv("MONKEY_SEED")) s.seed = std::strtoull(seed, nullptr, 10);
    if (const char* keys = std::getenv("MONKEY_KEYS")) s.keys = std::strtoull(keys, nullptr, 10);
    return s;
}

TEST_P(MonkeyTest, EditorSurvivesRandomKeys) {
    const RunSetup setup = with_overrides(GetParam());
    SCOPED_TRACE(describe(setup));
    Rng rng(setup.seed);

    // The model, as the program entry would have set it.
    ASSERT_TRUE(scratch_.ok());
    std::vector<FamilyModel> menu_models;
    for (const FamilyModel& m : this_family().models)
        if (in_model_menu(m)) menu_models.push_back(m);
    start_editor_state(menu_models[rng() % menu_models.size()], setup.mode);

    // The pager in the cradle: this family's (now and then another's), a
    // few of them locked with a password, some with a fault on the line.
    const bool wide = pager_family() == sim::Family::wide;
    int model_byte = this_family().models[rng() % 2].model_byte;
    if (rng() % 10 == 0) model_byte = wide ? 98 : 97;
    sim::PagerEngine engine(pager_family(), model_byte, link_mask(), random_faults(rng));
    mark_kept_bits(engine.memory);
    if (rng() % 4 == 0) engine.memory.password = "1234";
    const sim::PagerMemory first_pager = engine.memory;

    // Between two key reads (where the count starts again) no dialogue
    // waits this often on a silent line.
    PagerLine line(engine, 2000);
    link_use_line(&line);
    ASSERT_TRUE(trace_open(scratch_.trace_path()));  // the trace runs too
    seed_malformed_files(rng);

    WatchdogTime clock;
    tim::set_time_source(&clock);
    MonkeyKeys keys(key_stream(rng, setup.keys), setup.seed, line);
    std::string fault;
    std::size_t fault_at = 0;
    keys.on_key_read = [&] {
        clock.key_read();
        if (!fault.empty()) return;
        fault = image_fault(first_pager);
        if (fault.empty()) fault = console_fault();
        if (!fault.empty()) fault_at = keys.keys_read();
    };
    kbd::set_key_source(&keys);

    int sessions = 0;
    try {
        // Leaving the editor (Esc, Y) starts it again, as the menu program would.
        for (;;) {
            editpager();
            ++sessions;
        }
    } catch (const kbd::ScriptedKeys::ScriptExhausted&) {
        // the normal end of a run
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the editor ended with \"" << e.what() << "\" after " << keys.keys_read()
                      << " key bytes";
    }
    EXPECT_EQ(fault, "") << "first seen at key byte " << fault_at;
    EXPECT_EQ(image_fault(first_pager), "");
    EXPECT_EQ(console_fault(), "");
    EXPECT_EQ(files_fault(scratch_.path()), "");
    RecordProperty("sessions", sessions);
    if (std::getenv("MONKEY_VERBOSE") != nullptr) {
        std::printf("%zu key bytes read, %d sessions left, pager saw %zu commands:\n", keys.keys_read(),
                    sessions, engine.received.size());
        for (const std::string& r : engine.received) std::printf("  %s\n", r.c_str());
        for (const std::string& r : engine.faults) std::printf("  fault: %s\n", r.c_str());
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.path()))
            std::printf("  file %s\n", entry.path().filename().c_str());
    }
}

std::vector<RunSetup> runs() {
    std::vector<RunSetup> list;
    for (const std::uint64_t seed : {1ULL, 20261222ULL, 777ULL, 4242ULL})
        for (const int mode : {0, 1}) list.push_back({seed, mode, 40000});
    return list;
}

std::string run_name(const ::testing::TestParamInfo<RunSetup>& info) {
    return (info.param.mode == 0 ? "pager_mode_seed_" : "file_mode_seed_") + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(runs()), run_name);

}  // namespace
