// The virtual pager's side of the protocol: what it accepts, what it refuses
// (leaving its memory as it was), its password lock and its state file.
#include "cradle_pty.h"
#include "pager_engine.h"
#include "state_file.h"

#include "../support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Plays the programming side against the simulated pager and checks its answers, its memory and
// its state file. STX, 'A' and the echoed model byte lead into command mode, with a password frame
// in between if one is set. There 'E' and 'G' open a write whose records stay unanswered until the
// end record accepts or refuses the whole transfer, while 'F' and 'H' read back. Later tests save
// and load the state and check which files are left on disk.
constexpr int mask = 0xA5;
constexpr char STX = 2, ETX = 3, ACK = 6;
const std::string NAK(1, static_cast<char>(sim::NAK));
const std::string end_record = ":00000001FF\r\n";

std::string hex2(int v) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

// The checksum is taken over the masked bytes, so data 1 travels as 0xA4 and record(0, {1}) gives
// ":01000000A45B". A wrong type is counted in as well, which leaves the type as the only thing
// wrong; checksum_error spoils the sum alone.
std::string record(int address, const std::vector<int>& data, int type = 0, int checksum_error = 0) {
    const int n = static_cast<int>(data.size());
    int sum = n + (address >> 8) + (address & 0xFF) + type;
    std::string r = ":" + hex2(n) + hex2(address >> 8) + hex2(address) + hex2(type);
    for (const int b : data) {
        r += hex2(b ^ mask);
        sum += (b ^ mask) & 0xFF;
    }
    return r + hex2(0x100 - (sum & 0xFF) + checksum_error) + "\r\n";
}

struct Pager {
    explicit Pager(sim::Family f = sim::Family::wide, int model = 97, sim::Faults faults = {})
        : engine(f, model, mask, faults), model_byte(model) {}
    std::string send(const std::string& bytes) {
        std::string out;
        for (const char c : bytes) out += engine.on_byte(static_cast<std::uint8_t>(c));
        return out;
    }
    // Sends the whole handshake without waiting for answers. The last character returned is the
    // verdict on the echo: ACK for command mode, 'J' for a password wanted, 'K' for locked.
    std::string enter() { return send(std::string(1, STX) + "A" + static_cast<char>(model_byte)); }
    sim::PagerEngine engine;
    int model_byte;
};

TEST(PagerEngine, EntryAndASystemDataWrite) {
    Pager p;
    // The literal is split because a hex escape takes in the hex digits after it: "\x06a" would be
    // the single character 0x6A.
    EXPECT_EQ(p.enter(), "\x06"
                         "a\x06");
    EXPECT_EQ(p.send("E"), "\x06");
    EXPECT_EQ(p.send(record(0x10, std::vector<int>(16, 0x42))), "");
    EXPECT_EQ(p.send(end_record), "\x06");
    EXPECT_EQ(p.engine.memory.system[0x10], 0x42);
    EXPECT_EQ(p.engine.memory.system[0x1F], 0x42);
    EXPECT_FALSE(p.engine.take_completed());  // only the clock record completes a programming
    // The first ACK answers the command letter, the second the end record; the clock record
    // between them gets no answer.
    EXPECT_EQ(p.send("E" + record(0xF000, {1, 2, 3}) + end_record), "\x06\x06");
    EXPECT_TRUE(p.engine.take_completed());
    EXPECT_EQ(p.engine.memory.clock[2], 3);
}

TEST(PagerEngine, MalformedTransfersAreRefusedWhole) {
    struct Case {
        const char* what;
        char command;
        std::string records;
    };
    // The data 0x0F is masked to 0xAA, so the record really contains letters that lower-casing
    // changes.
    std::string lower = record(0x00, std::vector<int>(16, 0x0F));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string endless;  // each record valid, more of them than the memory has bytes
    for (int i = 0; i <= 0x100; ++i) endless += record(0x00, {1});
    // The rows aim at one fault at a time. The count row claims three bytes where two follow, the
    // record at 0x30 would run to 0x3F although the block has 56 bytes and ends at 0x37, and the
    // row without CR has a correct checksum.
    const Case cases[] = {
        {"checksum", 'E', record(0x00, std::vector<int>(16, 1), 0, 1)},
        {"lower-case hex", 'E', lower},
        {"count", 'E', record(0x00, {1, 2}).replace(1, 2, "03")},
        {"type", 'E', record(0x00, {1, 2}, 2)},
        {"system write into messages", 'E', record(0x40, std::vector<int>(16, 1))},
        {"message write into system data", 'G', record(0x00, std::vector<int>(16, 1))},
        {"past the end of the system block", 'E', record(0x30, std::vector<int>(16, 1))},
        {"cut short", 'E', record(0x00, {1, 2}).substr(0, 7)},
        {"too long", 'E', ":" + std::string(200, '0') + "\r\n"},
        {"no CR", 'E', ":0100000001FE\n"},
        {"nothing", 'G', ""},
        {"more records than the memory holds", 'E', endless},
    };
    for (const Case& c : cases) {
        Pager p;
        p.enter();
        const sim::PagerMemory before = p.engine.memory;
        // A good record in the same transfer is not taken either.
        const std::string good = record(0x20, std::vector<int>(16, 0x77));
        const std::string out = p.send(std::string(1, c.command) + good + c.records + end_record);
        // The command letter itself is acknowledged; the records then earn one NAK for the
        // transfer, not one per bad record.
        EXPECT_EQ(out, "\x06" + NAK) << c.what;
        EXPECT_EQ(p.engine.memory.system, before.system) << c.what;
        EXPECT_EQ(p.engine.memory.messages, before.messages) << c.what;
        EXPECT_FALSE(p.engine.faults.empty()) << c.what;
    }
}

TEST(PagerEngine, ReadAnswersCarryTheMemoryMasked) {
    Pager p;
    p.enter();
    p.engine.memory.system.fill(0x11);
    const std::string answer = p.send("F");
    std::string expected = "\x06";
    // The system block is 56 bytes, so it goes out as three records of 16 and a last one of 8.
    for (int r = 0; r < 4; ++r) expected += record(16 * r, std::vector<int>(r < 3 ? 16 : 8, 0x11));
    EXPECT_EQ(answer, expected + end_record);
    const std::string messages = p.send("H");
    EXPECT_EQ(messages.substr(1, 9), ":10004000");
    EXPECT_EQ(messages.find(":1000F000"), std::string::npos);  // eleven records only
    // One byte of ACK, then records of 45 characters: colon, 8 header digits, 32 data digits, 2
    // checksum digits, CR and LF. Eleven of them from 0x40 end just before 0xF0.
    EXPECT_EQ(messages.size(), 1 + 11 * 45 + end_record.size());
}

TEST(PagerEngine, PasswordLockAndThreeWrongAttempts) {
    Pager p;
    p.engine.memory.password = "AB12";
    EXPECT_EQ(p.enter(), "\x06"
                         "aJ");
    EXPECT_EQ(p.send("\x02"
                     "AB12\x03"),
              "\x06");
    EXPECT_EQ(p.send("F").substr(0, 1), "\x06");  // in command mode
    // Wrong attempts add up across entries, since each try starts with a new handshake. The third
    // is answered with 'K' and sets the permanent lock.
    for (const char* reply : {"I", "I", "K"}) {
        EXPECT_EQ(p.enter(), "\x06"
                             "aJ");
        EXPECT_EQ(p.send("\x02"
                         "XXXX\x03"),
                  reply);
    }
    EXPECT_TRUE(p.engine.memory.locked_for_good);
    EXPECT_EQ(p.enter(), "\x06"
                         "aK");
    EXPECT_EQ(p.send("F"), "");  // never in command mode again
}

TEST(PagerEngine, FourZeroBytesClearTheAlphaPasswordOnly) {
    // Built with explicit lengths, because a literal with zero bytes would be cut at the first one
    // when turned into a string. The wide pager treats this frame as a wrong password.
    const std::string zeros = std::string(1, STX) + std::string(4, '\0') + std::string(1, ETX);
    Pager alpha(sim::Family::alpha, 98);
    alpha.engine.memory.password = "AB12";
    alpha.enter();
    EXPECT_EQ(alpha.send(zeros), "\x06");
    EXPECT_EQ(alpha.engine.memory.password, "");
    Pager wide;
    wide.engine.memory.password = "AB12";
    wide.enter();
    EXPECT_EQ(wide.send(zeros), "I");
    EXPECT_EQ(wide.engine.memory.password, "AB12");
}

// The first frame after 'B' is answered with 'J', a request to repeat it. A different second frame
// gives 'I' and changes nothing, and the pager stays in command mode, so 'B' can follow at once.
TEST(PagerEngine, NewPasswordNeedsTwoEqualFrames) {
    Pager p;
    p.enter();
    EXPECT_EQ(p.send("B\x02"
                     "NEW1\x03"),
              "\x06J");
    EXPECT_EQ(p.send("\x02"
                     "NEW2\x03"),
              "I");
    EXPECT_EQ(p.engine.memory.password, "");
    EXPECT_EQ(p.send("B\x02"
                     "NEW1\x03\x02"
                     "NEW1\x03"),
              "\x06J\x06");
    EXPECT_EQ(p.engine.memory.password, "NEW1");
}

TEST(PagerEngine, WrongEchoAndGarbageAreRefused) {
    Pager p;
    EXPECT_EQ(p.send("xyz"), "");  // outside the command mode: ignored
    EXPECT_EQ(p.send("\x02"
                     "Ab"),
              "\x06"
              "aI");
    EXPECT_EQ(p.enter(), "\x06"
                         "a\x06");
    EXPECT_EQ(p.send("Z"), NAK);
    EXPECT_GE(p.engine.faults.size(), 3U);
}

TEST(PagerEngine, StxOrSilenceAbandonsAHalfDoneTransfer) {
    Pager p;
    p.enter();
    p.send("E" + record(0x00, std::vector<int>(16, 9)));
    EXPECT_EQ(p.send("\x02"), "\x06");  // the program starts over
    EXPECT_EQ(p.send("A"
                     "a"),
              "a\x06");
    EXPECT_NE(p.engine.memory.system[0], 9);
    p.send("G");
    p.engine.on_silence();
    // Silence also ends the command mode: there is no answer at all, not even a NAK, until a new
    // entry.
    EXPECT_EQ(p.send(end_record), "");  // the transfer is gone
    EXPECT_EQ(p.enter(), "\x06"
                         "a\x06");
}

TEST(PagerEngine, InjectedFaults) {
    sim::Faults f;
    f.silent_stx = 2;
    f.verdict = 'K';
    Pager p(sim::Family::wide, 97, f);
    // These two STX use up silent_stx, so the entry that follows is answered, and the echo then
    // gets the injected 'K' instead of ACK.
    EXPECT_EQ(p.send("\x02\x02"), "");
    EXPECT_EQ(p.enter(), "\x06"
                         "aK");

    sim::Faults quiet;
    quiet.silent_after = 3;
    // The handshake takes three bytes each way, so it still completes; the next command meets
    // silence.
    Pager q(sim::Family::wide, 97, quiet);
    EXPECT_EQ(q.enter(), "\x06"
                         "a\x06");
    EXPECT_EQ(q.send("F"), "");
}

TEST(PagerEngine, WriteFaultsAndTheReadBackAfterAProgramming) {
    sim::Faults f;
    f.refuse_clock = true;
    // Message memory starts at 0x40, so 0x45 is byte 5 of the first message. It is stored with its
    // lowest bit flipped, and only reading back can reveal that.
    f.store_wrong_at = 0x45;
    Pager p(sim::Family::wide, 97, f);
    p.enter();
    EXPECT_EQ(p.send("G" + record(0x40, std::vector<int>(16, 'A')) + end_record), "\x06\x06")
        << "a wrongly stored byte is still acknowledged";
    EXPECT_EQ(p.engine.memory.messages[0][5], 'A' ^ 0x01);
    EXPECT_EQ(p.engine.memory.messages[0][4], 'A');
    EXPECT_EQ(p.send("E" + record(0xF000, {1, 2, 3}) + end_record), "\x06" + NAK);
    EXPECT_FALSE(p.engine.take_completed());
    EXPECT_EQ(p.engine.memory.clock[0], 0xFF) << "the refused clock record is not stored";

    Pager q;
    q.enter();
    q.send("H");
    EXPECT_FALSE(q.engine.take_read_back()) << "a read before any programming is no read-back";
    // Once the clock record has completed a programming, reading the system data is not enough;
    // the read of the messages counts as the read-back. Taking the flag clears it, hence the false
    // on the second call.
    q.send("E" + record(0xF000, {1, 2, 3}) + end_record);
    q.send("F");
    EXPECT_FALSE(q.engine.take_read_back());
    q.send("H");
    EXPECT_TRUE(q.engine.take_read_back());
    EXPECT_FALSE(q.engine.take_read_back());
}

class StateFile : public ::testing::Test {
protected:
    // One file per test and process: CTest runs the tests side by side.
    std::string path = ::testing::TempDir() + "pagersim_state_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(::getpid()) + ".json";
    void TearDown() override { std::remove(path.c_str()); }
    void write(const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(StateFile, SavedStateLoadsBackWhole) {
    sim::PagerEngine engine(sim::Family::alpha, 98, mask);
    sim::SimState state;
    state.memory.system[7] = 0x77;
    state.memory.messages[11][3] = 0x01;
    state.memory.clock = {6, 0x23, 0x59};
    // The length is given because the password contains a zero byte that would otherwise end it.
    // Together with 0xFF, which is not valid UTF-8 by itself, it checks that the file keeps
    // arbitrary bytes.
    state.memory.password = std::string("A\0\xFF"
                                        "z",
                                        4);
    state.memory.wrong_attempts = 2;
    state.programmed.push_back(sim::factory_memory());
    std::string error;
    ASSERT_TRUE(sim::save_state(path, state, sim::Family::alpha, 98, engine, error)) << error;
    sim::SimState back;
    ASSERT_TRUE(sim::load_state(path, back, error)) << error;
    EXPECT_EQ(back.memory.system, state.memory.system);
    EXPECT_EQ(back.memory.messages, state.memory.messages);
    EXPECT_EQ(back.memory.clock, state.memory.clock);
    EXPECT_EQ(back.memory.password, state.memory.password);
    EXPECT_EQ(back.memory.wrong_attempts, 2);
    EXPECT_EQ(back.programmed.size(), 1U);
}

TEST_F(StateFile, MalformedFilesAreRefusedAndChangeNothing) {
    for (const std::string& text : {std::string("{"), std::string("[]"), std::string(R"({"pager": 5})"),
                                    std::string(R"({"pager": {"system_data": [1, 2, 3]}})"),
                                    std::string(R"({"pager": {"clock": [1, 2, 300]}})"),
                                    std::string(R"({"pager": {"password": "TOOLONG"}})"),
                                    std::string(R"({"pager": {"messages": [{"bytes": []}]}})")}) {
        write(text);
        sim::SimState state;
        // A marker that differs from what a load would bring, so a state partly overwritten before
        // the refusal would be noticed.
        state.memory.system[0] = 0x5A;
        std::string error;
        EXPECT_FALSE(sim::load_state(path, state, error)) << text;
        EXPECT_NE(error, "") << text;
        EXPECT_EQ(state.memory.system[0], 0x5A) << text;
    }
}

TEST_F(StateFile, SeedNeedsOnlyWhatItChanges) {
    write(R"({"pager": {"password": "AB12"}})");
    sim::SimState state;
    std::string error;
    ASSERT_TRUE(sim::load_state(path, state, error)) << error;
    EXPECT_EQ(state.memory.password, "AB12");
    EXPECT_EQ(state.memory.system, sim::factory_memory().system);
}

// The state is saved through a new file of a name of its own: whatever is
// planted at a name it could be guessed by (a link to another file, a stale
// readable file) is neither followed nor used, and the state is readable by
// its owner only however the old file was.
TEST(StateFileSave, NeverFollowsAPlantedLinkAndStaysItsOwners) {
    for (const bool plant_link : {true, false}) {
        SCOPED_TRACE(plant_link ? "a link planted at the old temporary name" : "a stale readable file there");
        test_support::ScratchDir dir("pagersim_state");
        ASSERT_TRUE(dir.ok());
        const std::string state = dir.path() + "/state.json", planted = state + ".new";
        const std::string victim = dir.path() + "/victim";
        std::ofstream(victim) << "not the pager's";
        if (plant_link) {
            ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
        } else {
            std::ofstream(planted) << "stale";
            ::chmod(planted.c_str(), 0644);
        }
        std::ofstream(state) << "{}";
        ::chmod(state.c_str(), 0644);
        sim::PagerEngine engine(sim::Family::wide, 97, mask);
        sim::SimState saved;
        saved.memory.password = "SECR";
        std::string error;
        // The first round replaces the old file with mode 0644, the second the file just saved;
        // both must end at 0600.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(sim::save_state(state, saved, sim::Family::wide, 97, engine, error)) << error;
            struct stat st {};
            ASSERT_EQ(::stat(state.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the pager's");
        EXPECT_EQ(std::filesystem::is_symlink(planted), plant_link);
        sim::SimState back;
        ASSERT_TRUE(sim::load_state(state, back, error)) << error;
        EXPECT_EQ(back.memory.password, "SECR");
        // The three are the state, the planted name and the victim.
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
        EXPECT_EQ(entries, 3) << "a temporary file was left";
    }
}

// The cradle's link is made under a name of its own and renamed into place:
// a file someone keeps beside it under the old temporary name stays as it is.
TEST(CradleLink, LeavesFilesBesideTheLinkAlone) {
    test_support::ScratchDir dir("pagersim_cradle");
    ASSERT_TRUE(dir.ok());
    const std::string link = dir.path() + "/cradle", beside = link + ".new";
    std::ofstream(beside) << "kept";
    {
        // The inner block ends the cradle's life before the directory is counted, because its
        // destruction is what removes the link.
        sim::CradlePty cradle;
        std::string error;
        for (int round = 0; round < 2; ++round) {  // the second replaces the first link
            ASSERT_TRUE(cradle.open(link, error)) << error;
            EXPECT_EQ(std::filesystem::read_symlink(link).string(), cradle.device());
        }
    }
    std::ifstream in(beside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1) << "the link goes with the cradle, the file beside it stays";
}

// A finished pager of a batch is a whole memory (pagersim writes them so):
// one with an area missing or of another size is refused with a message
// that says which, so a small file cannot grow into a huge state.
TEST_F(StateFile, FinishedPagersMustBeWholeMemories) {
    std::string whole = R"({"system_data": [)";
    // Entry i holds the value i, so the last byte can be checked as system[55] == 55 after
    // loading.
    for (int i = 0; i < 56; ++i) whole += (i == 0 ? "" : ",") + std::to_string(i);
    whole += R"(], "clock": [1, 2, 3], "messages": [)";
    for (int n = 0; n < 12; ++n) {
        whole += n == 0 ? "" : ",";
        whole += R"({"bytes": [65,65,65,65,65,65,65,65,65,65,65,65,65,65,65,65]})";
    }
    whole += "]}";
    struct Case {
        std::string programmed;
        const char* named;  // in the message; nullptr: accepted
    } cases[] = {
        {"[" + whole + "," + whole + "]", nullptr},
        {"[" + whole + ", {}]", "programmed pager 2: system_data missing"},
        {"[{}, {}, {}]", "programmed pager 1"},
        {R"([{"system_data": [1], "clock": [1,2,3], "messages": []}])", "system_data: 56 bytes expected"},
        {"5", "programmed: a list of pagers expected"},
    };
    for (const Case& c : cases) {
        // The empty "pager" is accepted because a seed needs only its changes; the demand for
        // whole memories applies to the finished pagers alone.
        write(R"({"pager": {}, "programmed": )" + c.programmed + "}");
        sim::SimState state;
        std::string error;
        const bool loaded = sim::load_state(path, state, error);
        EXPECT_EQ(loaded, c.named == nullptr) << c.programmed.substr(0, 40);
        if (c.named == nullptr) {
            EXPECT_EQ(state.programmed.size(), 2u);
            EXPECT_EQ(state.programmed[1].system[55], 55);
        } else {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
            EXPECT_NE(error.find(path), std::string::npos) << error;
            // This holds even for the row whose first pager is whole: one bad pager refuses the
            // list, and the good one is not kept.
            EXPECT_TRUE(state.programmed.empty());
        }
    }
}

}  // namespace
