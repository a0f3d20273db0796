// The link against pagersim through a real pseudo-terminal, built once per
// family: the factory defaults written and read back byte for byte, the
// password paths, batch mode, and the faults pagersim can inject.
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "link/clock_record.h"
#include "link/entry.h"
#include "link/link_family.h"
#include "link/read_protocol.h"
#include "link/serial_line.h"
#include "link/write_protocol.h"
#include "link_sim_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

// Programs, reads and unlocks a simulated pager over the link and compares both sides. A test
// starts pagersim through the fixture, which also opens the port, calls entry() to begin a
// session, then runs transfer steps on global state: rom, the message memory and the password in
// tlp1. Steps that work give 1, entry() gives 2 when a password is wanted, and failures are
// negative. Tests that check the pager's own memory close the port and stop pagersim before
// reading its state.
const char* family_option() { return this_family().models[0].model_byte == 97 ? "wide" : "alpha"; }

// The image, the port and the pause scale are global, so each test begins with a reset image and
// TearDown() undoes the rest. By then the test's locals are gone, pagersim included, and many
// tests have closed the port already, so close_port() must accept a second call.
class LinkRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        reset_pager_image();
        pauid = this_family().models[0].model_byte;
        pajid = 97;
        factory_defaults();
        link_set_pause_scale(0);  // pagersim needs no pacing
    }
    void TearDown() override {
        close_port();
        link_set_pause_scale(1);
    }

    // Starts pagersim for this family with extra options and opens the port.
    std::unique_ptr<SimProcess> start(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--family", family_option()});
        auto sim = std::make_unique<SimProcess>(options);
        EXPECT_TRUE(sim->ready()) << "pagersim did not come up";
        link_set_port_path(sim->cradle());
        // Bit 15 of the result marks a failed open. The check is an EXPECT because a fatal
        // assertion cannot stand in a function that returns a value.
        EXPECT_EQ(open_port() & 0x8000, 0) << port_error();
        return sim;
    }
};

// Stops at the first negative code; otherwise the result is that of datwt(), which goes last
// because it sends the clock values set just above it. They reach the pager with their decimal
// digits as hex digits: 6, 23 and 59 become 6, 0x23 and 0x59.
int write_all() {
    for (LinkResult (*step)() : {sysfwt, frwrwt}) {
        if (const int rc = step(); rc < 0) return rc;
    }
    datsty(6);
    datstj(23);
    datstf(59);
    return datwt();
}

int read_all() {
    LinkResult (*const steps[])() = {sysfrd1, sysfrd2, sysfrd3, sysfrd4, sysfrd5, teird1,
                                     teird2,  teird3,  teird4,  teird5,  teird6,  teird7,
                                     teird8,  teird9,  teird10, teird11, teird12};
    for (LinkResult (*step)() : steps)
        if (const int rc = step(); rc < 0) return rc;
    return 1;
}

// The message memory as the image holds it: wire images and edit strings.
struct Messages {
    std::vector<WireText> wire;
    std::vector<std::string> text;
    // Entry 0 holds stp01 and pwr01, entries 1 to 10 the presets. All are copies, so they outlive
    // a reset of the image; each text is exactly 16 characters, with no search for a terminator.
    static Messages of_image() {
        Messages m;
        m.wire.push_back(stp01);
        m.text.emplace_back(pwr01.data(), 16);
        for (int n = 1; n <= 10; ++n) {
            m.wire.push_back(preset_wire(n));
            m.text.emplace_back(preset_edit(n).data(), 16);
        }
        return m;
    }
};

TEST_F(LinkRoundTrip, FactoryDefaultsAreWrittenAndReadBackByteForByte) {
    auto sim = start();
    ASSERT_EQ(entry(), 1);
    ASSERT_EQ(write_all(), 1);
    const PagerImage written = pager_image;
    const Messages sent = Messages::of_image();

    // Wiped so that bytes left over from writing cannot pass for bytes read back.
    reset_pager_image();
    ASSERT_EQ(entry(), 1);
    ASSERT_EQ(read_all(), 1);
    EXPECT_EQ(rom, written.rom);
    const Messages back = Messages::of_image();
    EXPECT_EQ(back.wire, sent.wire);
    EXPECT_EQ(back.text, sent.text);

    close_port();
    EXPECT_EQ(sim->stop(), 0);
    const auto state = sim->state();
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["pager"]["system_data"].get<std::vector<int>>(),
              std::vector<int>(written.rom.begin(), written.rom.end()));
    EXPECT_EQ(state["pager"]["clock"].get<std::vector<int>>(), (std::vector<int>{6, 0x23, 0x59}));
    EXPECT_EQ(state["faults"].size(), 0U) << state["faults"].dump();
}

// Each try needs a new entry(), which answers 2 while the password is wanted; tpasst() then sends
// tlp1 and auxin() fetches the reply. After the third refusal entry() itself fails with -3, so the
// exchange never gets as far as a password.
TEST_F(LinkRoundTrip, LockedPagerTakesItsPasswordAndLocksForGoodAfterThreeWrongOnes) {
    auto sim = start({"--password", "AB12"});
    ASSERT_EQ(entry(), 2);
    tlp1 = {'A', 'B', '1', '2'};
    tpasst();
    EXPECT_EQ(auxin(), ACK);
    EXPECT_EQ(sysfwt(), 1);  // in command mode now

    tlp1 = {'X', 'X', 'X', 'X'};
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_EQ(entry(), 2) << attempt;
        tpasst();
        EXPECT_NE(auxin(), ACK) << attempt;
    }
    EXPECT_EQ(entry(), -3);
    tlp1 = {'A', 'B', '1', '2'};  // not even the right one helps now
    EXPECT_EQ(entry(), -3);
}

TEST_F(LinkRoundTrip, NewPasswordLocksThePagerFromTheNextEntry) {
    auto sim = start();
    ASSERT_EQ(entry(), 1);
    tlp1 = {'W', 'X', 'Y', 'Z'};
    EXPECT_EQ(tpaswt(), 1);
    ASSERT_EQ(entry(), 2);
    tpasst();
    EXPECT_EQ(auxin(), ACK);
    close_port();
    sim->stop();
    const auto state = sim->state();
    EXPECT_EQ(state["pager"]["password"].get<std::vector<int>>(), (std::vector<int>{'W', 'X', 'Y', 'Z'}));
}

TEST_F(LinkRoundTrip, BatchModeTakesANewPagerAfterEachProgramming) {
    auto sim = start({"--batch"});
    for (int pager = 0; pager < 2; ++pager) {
        ASSERT_EQ(entry(), 1);
        rom[28 + 3] = 0x10 + pager;  // something that differs per pager
        ASSERT_EQ(write_all(), 1);
    }
    close_port();
    EXPECT_EQ(sim->stop(), 0);
    const auto state = sim->state();
    ASSERT_EQ(state["programmed"].size(), 2U);
    EXPECT_EQ(state["programmed"][0]["system_data"][31], 0x10);
    EXPECT_EQ(state["programmed"][1]["system_data"][31], 0x11);
    EXPECT_EQ(state["pager"]["clock"][0], 0xFF);  // the new pager is unprogrammed
}

// The lambdas give 0 when entry() fails, a value that no row using them expects, so a broken start
// cannot pass for the injected fault. The last row expects 1: entry() has to succeed in spite of
// its option.
TEST_F(LinkRoundTrip, InjectedFaultsReachTheLinkAsItsFailureCodes) {
    struct Case {
        std::vector<std::string> options;
        std::function<int()> run;
        int result;
    };
    const int foreign_model = this_family().models[0].model_byte == 97 ? 98 : 97;
    const Case cases[] = {
        {{"--no-ack", "E"}, [] { return entry() == 1 ? sysfwt() : 0; }, -1},
        {{"--no-ack", "H"}, [] { return entry() == 1 ? teird1() : 0; }, -1},
        {{"--verdict", "K"}, entry, -3},
        {{"--verdict", "I"}, entry, -2},
        {{"--model", std::to_string(foreign_model)}, entry, link_family().wrong_model_result},
        {{"--bad-checksum", "0x20"}, [] { return entry() == 1 ? read_all() : 0; }, -2},
        {{"--lower-case", "0x00"}, [] { return entry() == 1 ? read_all() : 0; }, -2},
        {{"--extra-record"}, [] { return entry() == 1 ? read_all() : 0; }, -2},
        {{"--silent-after", "60"}, [] { return entry() == 1 ? sysfwt() : 0; }, -2},
        {{"--drop-after", "60"}, [] { return entry() == 1 ? sysfwt() : 0; }, -2},
        {{"--silent-stx", "1"}, entry, 1},
    };
    for (const Case& c : cases) {
        auto sim = start(c.options);
        EXPECT_EQ(c.run(), c.result) << c.options[0];
        close_port();
    }
}

TEST_F(LinkRoundTrip, APagerWithAnotherMaskStoresOtherBytes) {
    auto sim = start({"--link-mask", "0x00"});  // a pager whose firmware masks otherwise
    ASSERT_EQ(entry(), 1);
    rom[40] = 0x12;
    EXPECT_EQ(sysfwt(), 1);  // framing and checksums are fine, only the bytes differ
    close_port();
    sim->stop();
    const auto state = sim->state();
    // The link sends the byte XORed with its mask and this pager takes nothing off, so the mask
    // stays in the stored value: with a mask of 0xFF, say, 0x12 would be kept as 0xED.
    EXPECT_EQ(state["pager"]["system_data"][40], 0x12 ^ link_mask());
}

TEST_F(LinkRoundTrip, TheRestOfAFailedAnswerDoesNotUpsetTheNextExchange) {
    auto sim = start({"--bad-checksum", "0x10"});
    ASSERT_EQ(entry(), 1);
    EXPECT_EQ(read_all(), -2);  // the pager is still sending records 0x0020 ...
    // The port stays open in between, so what is left of the broken answer must be dropped here,
    // or it would be read as the reply to this entry().
    EXPECT_EQ(entry(), 1);
    EXPECT_EQ(sysfrd1(), 1);
}

TEST_F(LinkRoundTrip, ASeedFileGivesThePagerItsMemory) {
    const std::string seed = ::testing::TempDir() + "link_seed_" + std::to_string(::getpid()) + ".json";
    {
        // The enclosing block ends the stream's life, so the file is complete before pagersim
        // reads it. The data is 56 bytes, 7, 1, 2 and so on to 55; the 7 tells a seeded first byte
        // from a zeroed one.
        std::ofstream out(seed);
        out << R"({"pager": {"password": "SEED", "system_data": [7)";
        for (int i = 1; i < 56; ++i) out << ", " << i;
        out << "]}}";
    }
    auto sim = start({"--seed", seed});
    ASSERT_EQ(entry(), 2);
    tlp1 = {'S', 'E', 'E', 'D'};
    tpasst();
    ASSERT_EQ(auxin(), ACK);
    ASSERT_EQ(sysfrd1(), 1);
    EXPECT_EQ(rom[0], 7);
    EXPECT_EQ(rom[15], 15);
    std::remove(seed.c_str());
}

TEST(PagersimCommandLine, HelpAndBadOptions) {
    if (this_family().models[0].model_byte != 97) GTEST_SKIP() << "the same program for both families";
    // Gives the exit status, or -1 when popen() fails or the command does not end normally; stderr
    // is merged into out. The output is read to its end before pclose() waits for the child.
    auto run = [](const std::string& args, std::string& out) {
        FILE* p = ::popen((std::string(PAGERSIM_PATH) + " " + args + " 2>&1").c_str(), "r");
        if (p == nullptr) return -1;
        char buf[4096];
        out.clear();
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("--help", out), 0);
    for (const char* option : {"--family", "--link", "--state", "--batch", "--line-speed", "--no-ack",
                               "--drop-after", "--silent-after", "--extra-record"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
    EXPECT_EQ(run("--bogus", out), 2);
    EXPECT_EQ(run("--password TOOLONG", out), 2);
    EXPECT_EQ(run("--family beta", out), 2);
    EXPECT_EQ(run("--model", out), 2);
}

TEST_F(LinkRoundTrip, EndsCleanlyOnSigterm) {
    auto sim = start();
    // stop() gives -1 for a process that did not end normally, so 0 means that pagersim handled
    // SIGTERM and exited by itself.
    EXPECT_EQ(sim->stop(), 0);
    EXPECT_FALSE(sim->ready());  // its link is gone with it
}

}  // namespace
