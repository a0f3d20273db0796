// Reading and programming the virtual pager (pagersim) from the editors in a
// real terminal: what the screen shows and what the pager's memory holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
namespace fs = std::filesystem;

// Programming one pager takes six pauses of 2,000 ms.
constexpr auto programming_time = 45s;

// The state after a completed programming (the clock record is written last).
json programmed_state(const e2e::VirtualPager& pager) {
    // Each key is checked with contains() before at(), because at() throws on a missing key and a
    // pager that has not been programmed yet may have no clock. A first entry of 255 counts as a
    // clock not written yet; a written one starts with 0 to 6.
    return pager.state_when([](const json& j) {
        if (!j.contains("pager") || !j.at("pager").contains("clock")) return false;
        const json& clock = j.at("pager").at("clock");
        return clock.is_array() && !clock.empty() && clock.at(0) != 255;
    });
}

// Anything but an array, null included, gives an empty vector, so a missing block shows up as a
// failed size check in the test and not as an exception from the conversion.
std::vector<int> bytes(const json& j) {
    std::vector<int> out;
    if (j.is_array())
        for (const json& b : j) out.push_back(b.get<int>());
    return out;
}

std::vector<int> text_bytes(const std::string& text) {
    std::vector<int> out;
    // Going through unsigned char keeps bytes above 0x7F at 128 to 255; a plain char could turn
    // them negative and they would no longer equal the numbers in the pager's JSON.
    for (unsigned char c : text) out.push_back(c);
    return out;
}

// Cap code of address 1 as the pager holds it: the codeword in entries 28 to
// 31 and the frame in the low nibble of entry 0.
std::uint32_t address1(const std::vector<int>& system) {
    // Entry 28 is the highest byte. The casts come before the shifts so that a byte of 0x80 or
    // more, moved up by 24 bits, stays within an unsigned value. The vector must hold at least 32
    // entries, as operator[] does not check the index.
    const std::uint32_t c =
        (static_cast<std::uint32_t>(system[28]) << 24) | (static_cast<std::uint32_t>(system[29]) << 16) |
        (static_cast<std::uint32_t>(system[30]) << 8) | static_cast<std::uint32_t>(system[31]);
    // The shift drops the low 10 bits and the mask clears the three bits that the frame fills.
    // With own_pager(): 0x4B5A0780 >> 10 is 1234561, masked it is 1234560, and the low nibble of
    // 0xB7 adds 7, which gives 1234567.
    return ((c >> 10) & 0xFFFFFFF8u) + (static_cast<std::uint32_t>(system[0]) & 0x0F);
}

// The plain sum, not reduced: the tests take it modulo 256 themselves to check the block's
// checksum.
int sum_of(const std::vector<int>& v) {
    int s = 0;
    for (int b : v) s += b;
    return s;
}

// A pager of its own: address 1 = 1234567 and messages of its own.
struct SeedPager {
    // All 56 entries go into the seed file as "system_data", the same key under which the tests
    // find the block in the pager's state.
    std::array<int, 56> system;
    json messages;
    std::string write(const std::string& dir) const {
        const std::string path = dir + "/seed.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement; the
        // file is complete before its path is handed to pagersim. An earlier seed.json in the
        // folder is overwritten.
        std::ofstream(path) << json{{"pager", {{"system_data", system}, {"messages", messages}}}}.dump();
        return path;
    }
};

SeedPager own_pager() {
    SeedPager p;
    std::array<int, 56>& system = p.system;
    // The list gives entries 0 to 31 and the assignment sets the other 24 to 0. The lines below
    // then fill 32 to 54, while entry 55 stays 0.
    system = {0xB7, 0x62, 0x60, 0xCD, 0x65, 0x63, 0x3E, 0xC1, 0xF1, 0x00, 0x5A, 0x02, 0x68, 0x68, 0x51, 0x02,
              0x11, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x0F, 0x4B, 0x5A, 0x07, 0x80};
    for (int i = 32; i < 52; ++i) system[static_cast<std::size_t>(i)] = 0xFF;
    // 0x11 is neither 198 nor 0, the values the two editors write here, so a test that finds one
    // of those knows that the editor put it there.
    system[52] = 0x11;
    system[53] = 0x22;  // the read sets the baud-rate bit from the model
    system[54] = 0x3C;
    json& messages = p.messages;
    messages = json::array();
    for (int n = 0; n < 12; ++n) {
        // Each text is exactly 16 characters long, the length of a message in the pager. The dots
        // differ from the blanks of the factory messages, so a message that was never read from
        // the pager cannot pass for one that was.
        std::string text = n == 0 ? "  Welcome Demo  " : n == 1 ? "HELLO PAGER 0001" : std::string(16, '.');
        messages.push_back({{"bytes", text_bytes(text)}});
    }
    return p;
}

// Ties an editor program to the pager it is tested against: `path` and `model` go on the editor's
// command line, `family` and `pager_model` go to pagersim.
struct Editor {
    const char* path;
    const char* model;
    const char* family;
    const char* pager_model;
};
const Editor wide{WIDEEDIT_PATH, "100", "wide", "100"};
const Editor alpha{ALPHAEDIT_PATH, "101", "alpha", "101"};

// Runs one editor in a terminal against one virtual pager. A test calls start(), then
// open_dialogue(), for F4 also batch_setup() and program_pager(), and at the end
// wait_for_closing_line() and close_dialogue(). Each helper waits for the text that shows the
// editor is ready before it sends keys, so the order of calls must follow the editor's screens. A
// failed ASSERT inside a helper leaves only that helper, not the test that called it.
class WorkflowE2E : public ::testing::Test {
protected:
    // Starts the virtual pager with `options` and the editor in pager mode.
    void start(const Editor& editor, const std::vector<std::string>& options = {},
               const std::string& port = "") {
        // With an empty path the names below would point into the root directory. Removing a file
        // that does not exist is no error, so the first start needs no special case.
        ASSERT_FALSE(dir.path().empty());
        // Each start is a new workstation: a run that programs the same
        // addresses again is not a second pager taking them.
        for (const char* file : {"/pagers.db", "/pagers.db-wal", "/pagers.db-shm"})
            std::filesystem::remove(dir.path() + file);
        std::vector<std::string> all = {"--family", editor.family, "--model", editor.pager_model};
        all.insert(all.end(), options.begin(), options.end());
        // make_unique builds the new object before the assignment destroys the old one. A test
        // that starts more than once therefore resets `term` and `pager` first, so that the old
        // pair is gone before the new one comes up.
        pager = std::make_unique<e2e::VirtualPager>(PAGERSIM_PATH, dir.path(), all);
        ASSERT_TRUE(pager->ready()) << "pagersim did not put its cradle in place";
        e2e::Launch launch;
        // The order matters: the path and port come first, then `editor_options`, and the help
        // selector and model number stand last. A port given by the caller replaces the pager's
        // cradle.
        launch.argv = {editor.path, "--port", port.empty() ? pager->cradle() : port};
        launch.argv.insert(launch.argv.end(), editor_options.begin(), editor_options.end());
        launch.argv.insert(launch.argv.end(), {help_selector, editor.model});
        launch.working_dir = dir.path();
        term = std::make_unique<e2e::TmuxTerminal>(launch);
        // Without a settings file the editor says so first; then the defaults notice.
        ASSERT_TRUE(term->wait_for_text("Press Return to Continue:")) << term->dump();
        term->press(e2e::Key::Enter);
        // Both conditions are needed: the address line may already be drawn while the notice is
        // still on top of it, and keys typed then would go to the notice.
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return s.contains("ADDRESS 1 -") && !s.contains("Factory Defaults");
        })) << term->dump();
    }

    // The dialogue's window starts at screen column 9, row 6.
    std::string window_text(int x, int y, int len) { return term->screen().text(8 + x, 5 + y, len); }

    // Takes the editor from its page into the read (F3) or write (F4) dialogue. It returns right
    // after the last Return, so the next helper has to wait for its own prompt.
    void open_dialogue(e2e::Key key) {
        term->press(key);
        ASSERT_TRUE(term->wait_for_text("Continue with Read/Write??")) << term->dump();
        term->type("y");
        ASSERT_TRUE(term->wait_for_text("Please Press <Return> to Continue")) << term->dump();
        term->press(e2e::Key::Enter);
    }

    // Number of pagers, the step (when asked), the group password twice, the
    // marks, and "Y".
    void batch_setup(const std::string& pagers, const std::string& step, const std::string& marks,
                     const std::string& group = "") {
        ASSERT_TRUE(term->wait_for_text("Number of Pagers? -")) << term->dump();
        term->type(pagers);
        term->press(e2e::Key::Enter);
        // For one pager the callers pass an empty step, which types nothing. A step typed there
        // would go to the password question instead.
        term->type(step);  // the step question comes only with more than one pager
        ASSERT_TRUE(term->wait_for_text("Current Group Password?:")) << term->dump();
        for (int i = 0; i < 2; ++i) {
            term->type(group);
            // Four characters fill the password field and it moves on by itself, so Enter is sent
            // only after a shorter one. An empty group password thus becomes two Enters, one for
            // each entry.
            if (group.size() < 4) term->press(e2e::Key::Enter);
        }
        ASSERT_TRUE(term->wait_for_text("Address   Current")) << term->dump();
        term->type(marks);
        ASSERT_TRUE(term->wait_for_text("Everything Correct? :")) << term->dump();
        term->type("Y");
    }

    void program_pager(int n) {
        // The number in the prompt keeps this from taking the prompt of the pager before for the
        // next one. The wait is long because the prompt for pager 2 comes only when pager 1 is
        // done.
        const std::string prompt = "Any Key-Program Pager " + std::to_string(n) + " <ESC-Abort>";
        ASSERT_TRUE(term->wait_for_text(prompt, programming_time)) << term->dump();
        term->press(e2e::Key::Space);
    }

    // Three pagers of a batch against a pager that is replaced after each one;
    // `addresses` are the addresses 1 the three pagers must have.
    void run_batch_of_three(const Editor& editor, const char* step, const char* mark,
                            const std::array<std::uint32_t, 3>& addresses) {
        // The editor is stopped before the pager it talks to. On the first call both pointers are
        // empty and reset() does nothing.
        term.reset();
        pager.reset();
        start(editor, {"--batch"});
        open_dialogue(e2e::Key::F4);
        batch_setup("3", step, mark);
        for (int n = 1; n <= 3; ++n) program_pager(n);
        wait_for_closing_line();
        close_dialogue();
        // The wait ends at three or more entries, but the check below wants exactly three, so a
        // pager recorded once too often fails the test.
        const json done = pager->state_when([](const json& j) {
            return j.contains("programmed") && j.at("programmed").size() >= 3;
        })["programmed"];
        ASSERT_EQ(done.size(), 3u) << pager->state().dump(2);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(address1(bytes(done[k]["system_data"])), addresses[k]) << "pager " << k + 1;
    }

    // This line comes only after the work on the pager is over, hence the long limit: the pauses
    // alone take 6 x 2 s = 12 s.
    void wait_for_closing_line() {
        ASSERT_TRUE(term->wait_for_text("Please Press Any Key to Continue", programming_time))
            << term->dump();
    }

    void close_dialogue() {
        term->press(e2e::Key::Enter);
        // Waiting for the line to go makes sure that the next key reaches the editor's page and
        // not the dialogue that is still closing.
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return !s.contains("Please Press Any Key to Continue");
        })) << term->dump();
    }

    // F4 for one pager, no step, no group password: every step passes.
    void program_one_pager() {
        open_dialogue(e2e::Key::F4);
        batch_setup("1", "", "");
        program_pager(1);
        wait_for_closing_line();
        // Rows 8 to 12 hold the result of one write step each, in 8 columns from column 50. "
        // Passed" and "  FAILED" are equally long, so the same cut serves both.
        for (int row = 8; row <= 12; ++row)
            EXPECT_EQ(window_text(50, row, 8), "  Passed") << "row " << row << "\n" << term->dump();
        close_dialogue();
    }

    void answer_locked_pager(const Editor& editor);

    // Page 15 (the previous page of page 1): a new write password.
    void set_new_write_password(const std::string& password) {
        // Must be called on page 1, since it relies on PageDown leading to the password page. The
        // password has to be four characters long: no Enter follows it, neither at the first entry
        // nor at the second.
        term->press(e2e::Key::PageDown);
        ASSERT_TRUE(term->wait_for_text("CHANGE OR ADD WRITE PASSWORD?:")) << term->dump();
        term->press(e2e::Key::Space);
        term->press(e2e::Key::Enter);
        ASSERT_TRUE(term->wait_for_text("ENTER SUPERVISOR PASSWORD:")) << term->dump();
        term->type("SUPERVISOR");
        ASSERT_TRUE(term->wait_for_text("ENTER NEW PAGER PASSWORD:")) << term->dump();
        term->type(password);
        ASSERT_TRUE(term->wait_for_text("PLEASE RE-ENTER FOR VERIFICATION:")) << term->dump();
        term->type(password);
        ASSERT_TRUE(term->wait_for_text("NEW PASSWORD SAVED IN EDIT STRING")) << term->dump();
    }

    // Options of the editor before its numbers, and the help selector
    // ("0" pager mode, "1" file mode).
    std::vector<std::string> editor_options;
    // start() reads this and `editor_options` when it builds the command line, so a test has to
    // set them before it calls start().
    std::string help_selector = "0";

    // Members are destroyed in reverse order: the terminal with the editor goes first, then the
    // pager, and the folder that both work in goes last.
    e2e::ScratchDir dir{"workflow_e2e"};
    std::unique_ptr<e2e::VirtualPager> pager;
    std::unique_ptr<e2e::TmuxTerminal> term;
};

TEST_F(WorkflowE2E, ProgramsOnePagerByteForByte) {
    start(wide);
    program_one_pager();

    // The screen can report success before the state is seen from outside, so the memory is taken
    // only once the clock record is there.
    const json state = programmed_state(*pager);
    const std::vector<int> system = bytes(state["pager"]["system_data"]);
    ASSERT_EQ(system.size(), 56u) << state.dump(2);
    EXPECT_EQ(address1(system), 8u) << "the factory address";
    EXPECT_EQ(system[52], 198);
    EXPECT_EQ(system[53], 0xA2) << "baud-rate bit of the 1200-baud model, then 0x22";
    EXPECT_EQ(sum_of(system) % 256, 0) << "entry 55 makes the block add up to 0";
    const json& messages = state["pager"]["messages"];
    ASSERT_EQ(messages.size(), 12u);
    EXPECT_EQ(bytes(messages[0]["bytes"]), text_bytes("    Power On    "));
    // Messages 1 to 10 must be blank; the first one carries the power-on text and is checked
    // above.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(bytes(messages[n]["bytes"]), text_bytes(std::string(16, ' ')));
    const std::vector<int> clock = bytes(state["pager"]["clock"]);
    ASSERT_EQ(clock.size(), 3u);
    // The time depends on when the test runs, so only its form is checked. Hours and minutes hold
    // one decimal digit per nibble: 23:59 is 0x23, 0x59. A value such as 0x1A is below 0x23 but
    // fails the check of the low nibble.
    EXPECT_LE(clock[0], 6);
    EXPECT_LE(clock[1], 0x23);
    EXPECT_LE(clock[1] & 0x0F, 9);
    EXPECT_LE(clock[2], 0x59);
    EXPECT_LE(clock[2] & 0x0F, 9);
}

TEST_F(WorkflowE2E, ReadsThePagerAndProgramsItBackUnchanged) {
    const SeedPager seed = own_pager();
    const std::array<int, 56>& system = seed.system;
    const json& messages = seed.messages;
    struct Case {
        const Editor* editor;
        int entry52;  // the write-time constant of the family
    };
    // Both editors get a pager with the same contents. Only entry 52 is expected to differ in what
    // they write back.
    for (Case c : {Case{&wide, 198}, Case{&alpha, 0}}) {
        SCOPED_TRACE(c.editor->family);
        term.reset();
        pager.reset();
        ASSERT_FALSE(dir.path().empty());
        std::ofstream(dir.path() + "/seed.json")
            << json{{"pager", {{"system_data", system}, {"messages", messages}}}}.dump();
        start(*c.editor, {"--seed", dir.path() + "/seed.json"});

        open_dialogue(e2e::Key::F3);
        wait_for_closing_line();
        // The text starts at window column 10 and is 46 long, with "Successful" from column 46 on.
        // The next check starts at column 36 and expects 10 blanks first, so it meets the same
        // column.
        EXPECT_EQ(window_text(10, 7, 46), "Entering Pager Command mode....     Successful") << term->dump();
        EXPECT_EQ(window_text(36, 9, 20), "          Successful") << term->dump();
        // The number in this row is the message read last, so 12 shows that the reading went
        // through to the end.
        EXPECT_EQ(window_text(10, 10, 33), "Reading Pre-Programmed Message 12") << term->dump();
        EXPECT_EQ(window_text(46, 10, 10), "Successful") << term->dump();
        close_dialogue();
        // 1234567 is not the factory address, so it can only have come from the pager.
        ASSERT_TRUE(term->wait_for_text("ADDRESS 1 - 1234567")) << term->dump();

        // Nothing is edited between reading and writing, so a difference found below comes from
        // the way the editor reads, keeps or writes the data.
        open_dialogue(e2e::Key::F4);
        batch_setup("1", "", "");
        program_pager(1);
        wait_for_closing_line();
        close_dialogue();

        const json state = programmed_state(*pager);
        const std::vector<int> written = bytes(state["pager"]["system_data"]);
        ASSERT_EQ(written.size(), 56u);
        // The last four entries are checked apart, because the editor does not simply copy them:
        // 52 is its own constant, 53 gains a bit (0x22 becomes 0xA2) and 55 follows from the sum.
        for (int i = 0; i < 52; ++i)
            EXPECT_EQ(written[i], system[static_cast<std::size_t>(i)]) << "entry " << i;
        EXPECT_EQ(written[52], c.entry52);
        EXPECT_EQ(written[53], 0xA2);
        EXPECT_EQ(written[54], 0x3C);
        EXPECT_EQ(sum_of(written) % 256, 0);
        for (int n = 0; n <= 10; ++n)
            EXPECT_EQ(bytes(state["pager"]["messages"][n]["bytes"]), bytes(messages[n]["bytes"])) << n;
    }
}

TEST_F(WorkflowE2E, BatchOfThreeGivesEachPagerItsAddress) {
    struct Case {
        const Editor* editor;
        const char* step;
        const char* mark;
        std::array<std::uint32_t, 3> addresses;
    };
    // Both batches start at the factory address 8. Step 1 gives 8, 9, 10, where only the frame in
    // entry 0 moves; step 8 gives 8, 16, 24, where the codeword moves and the frame stays 0.
    for (Case c : {Case{&wide, "1", "N", {8, 9, 10}}, Case{&wide, "8", "Y", {8, 16, 24}}}) {
        SCOPED_TRACE(c.step);
        run_batch_of_three(*c.editor, c.step, c.mark, c.addresses);
    }
}

TEST_F(WorkflowE2E, AlphaeditBatchOfThree) { run_batch_of_three(alpha, "8", "Y", {8, 16, 24}); }

TEST_F(WorkflowE2E, LockedPagerAnsweredWithTheRightAndTheWrongPassword) {
    // The pager keeps count of wrong passwords, so each editor needs a new one to start from zero.
    for (const Editor* editor : {&wide, &alpha}) {
        SCOPED_TRACE(editor->family);
        term.reset();
        pager.reset();
        answer_locked_pager(*editor);
    }
}

void WorkflowE2E::answer_locked_pager(const Editor& editor) {
    start(editor, {"--password", "AB12"});
    open_dialogue(e2e::Key::F3);
    ASSERT_TRUE(term->wait_for_text("ENTER CURRENT PAGER PASSWORD:")) << term->dump();
    // Typed in lower case on purpose: it has to open a pager locked with "AB12".
    term->type("ab12");
    wait_for_closing_line();
    EXPECT_EQ(window_text(46, 10, 10), "Successful") << term->dump();
    close_dialogue();

    // The second read must ask again, although the right password was given a moment ago.
    open_dialogue(e2e::Key::F3);
    ASSERT_TRUE(term->wait_for_text("ENTER CURRENT PAGER PASSWORD:")) << term->dump();
    term->type("zz99");
    ASSERT_TRUE(term->wait_for_text("INVALID PASSWORD ENTERED")) << term->dump();
    EXPECT_TRUE(term->screen().contains(" INVALID PASSWORD")) << term->dump();
    // Enter closes the message box only; the dialogue then still ends with its usual closing line.
    term->press(e2e::Key::Enter);
    wait_for_closing_line();
    close_dialogue();
    const json state = pager->state_when([](const json& j) {
        // value() gives 0 when the counter is absent, so the predicate does not throw on an early
        // state. A count of exactly 1 also shows that the right password was not counted as a
        // wrong one.
        return j.contains("pager") && j.at("pager").value("wrong_password_attempts", 0) == 1;
    });
    EXPECT_EQ(state["pager"]["wrong_password_attempts"], 1);
}

TEST_F(WorkflowE2E, PagerLockedWithTheGroupPassword) {
    start(wide, {"--password", "GRP1"});
    open_dialogue(e2e::Key::F4);
    batch_setup("1", "", "", "grp1");
    program_pager(1);
    wait_for_closing_line();
    EXPECT_EQ(window_text(50, 9, 8), "  Passed") << term->dump();
    close_dialogue();

    // The same pager again: it is still locked with GRP1 after being programmed, so another group
    // password must be turned away.
    open_dialogue(e2e::Key::F4);
    batch_setup("1", "", "", "nope");
    program_pager(1);
    ASSERT_TRUE(term->wait_for_text("Pager Contains a different Group Password")) << term->dump();
    // Esc gives up on this pager. The dialogue still has to be closed with a key afterwards.
    term->press(e2e::Key::Esc);
    ASSERT_TRUE(term->wait_for_text("Pager Programming Aborted By User")) << term->dump();
    close_dialogue();
}

TEST_F(WorkflowE2E, NewWritePasswordIsWrittenWithB) {
    start(wide);
    // Page 15 (the previous page of page 1): change the write password.
    term->press(e2e::Key::PageDown);
    ASSERT_TRUE(term->wait_for_text("CHANGE OR ADD WRITE PASSWORD?:")) << term->dump();
    term->press(e2e::Key::Space);
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("ENTER SUPERVISOR PASSWORD:")) << term->dump();
    term->type("SUPERVISOR");
    ASSERT_TRUE(term->wait_for_text("ENTER NEW PAGER PASSWORD:")) << term->dump();
    term->type("wx9z");
    ASSERT_TRUE(term->wait_for_text("PLEASE RE-ENTER FOR VERIFICATION:")) << term->dump();
    term->type("wx9z");
    ASSERT_TRUE(term->wait_for_text("NEW PASSWORD SAVED IN EDIT STRING")) << term->dump();

    open_dialogue(e2e::Key::F4);
    // The pager was started without a password, so an empty group password is right here; the new
    // password is what gets written.
    batch_setup("1", "", "");
    program_pager(1);
    wait_for_closing_line();
    EXPECT_EQ(window_text(50, 8, 8), "  Passed") << term->dump();
    close_dialogue();
    // Typed as "wx9z", held by the pager as "WX9Z": letters end up in upper case.
    EXPECT_EQ(bytes(programmed_state(*pager)["pager"]["password"]), text_bytes("WX9Z"));
}

TEST_F(WorkflowE2E, ReadFaultsEndInTheirBoxes) {
    struct Case {
        std::vector<std::string> options;
        const char* box;
        int row;  // progress row that shows the failure
    };
    // The rows are those of the read dialogue: 7 for entering command mode, 9 for the block
    // fetched with "F", 10 for the messages fetched with "H". A fault in a later step must show in
    // a later row.
    const Case cases[] = {
        {{"--no-ack", "F"}, "Pager Connection Error!", 9},
        {{"--no-ack", "H"}, "Pager Connection Error!", 10},
        {{"--verdict", "K"}, "Pager Read/Write Error!", 7},
        {{"--verdict", "I"}, "Wrong Pager or this pager is LOCKED.", 7},
        {{"--bad-checksum", "0x20"}, "Pager Read/Write Error!", 9},
        {{"--lower-case", "0x50"}, "Pager Read/Write Error!", 10},
        {{"--extra-record"}, "Pager Read/Write Error!", 10},
        // After STX, "A", the model byte and "F" the pager goes quiet (so "H" finds no
        // answer), or the line closes.
        {{"--silent-after", "4"}, "Pager Connection Error!", 10},
        {{"--drop-after", "4"}, "Please Check All Connections", 10},
    };
    for (const Case& c : cases) {
        // The first option names the fault, so a failure tells which case it belongs to, though
        // not its argument.
        SCOPED_TRACE(c.options[0]);
        term.reset();
        pager.reset();
        start(wide, c.options);
        open_dialogue(e2e::Key::F3);
        ASSERT_TRUE(term->wait_for_text(c.box, 20s)) << term->dump();
        // The box has to be closed first; only then does the dialogue go on to its closing line.
        term->press(e2e::Key::Enter);
        wait_for_closing_line();
        // The whole row of 66 columns is searched, so the check does not depend on where in the
        // row the word stands.
        EXPECT_NE(window_text(1, c.row, 66).find("FAILED"), std::string::npos) << term->dump();
        close_dialogue();
    }
}

TEST_F(WorkflowE2E, NoCradleOnThePort) {
    // The pager runs as usual, but the editor is pointed at a path that does not exist in the
    // scratch folder.
    start(wide, {}, dir.path() + "/no-such-device");
    // open_dialogue() cannot be used here: it waits for the prompt after the confirmation, and
    // with no port the error box comes in its place.
    term->press(e2e::Key::F3);
    ASSERT_TRUE(term->wait_for_text("Continue with Read/Write??")) << term->dump();
    term->type("y");
    ASSERT_TRUE(term->wait_for_text("Com Port 1 Not Responding!")) << term->dump();
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) { return !s.contains("Com Port 1"); }))
        << term->dump();
}

TEST_F(WorkflowE2E, SilentPagerGivesWayToEscape) {
    // The number is so high that no answer is expected while the test runs; the handshake can end
    // only through the Esc key.
    start(wide, {"--silent-stx", "1000000"});
    open_dialogue(e2e::Key::F4);
    batch_setup("1", "", "");
    program_pager(1);
    std::this_thread::sleep_for(300ms);  // the handshake is trying by now
    term->press(e2e::Key::Esc);
    ASSERT_TRUE(term->wait_for_text("Pager Programming Aborted By User")) << term->dump();
    close_dialogue();
}

TEST_F(WorkflowE2E, WriteFaultShowsTheFailingStepAndTheBatchGoesOn) {
    start(wide, {"--no-ack", "G"});
    open_dialogue(e2e::Key::F4);
    batch_setup("1", "", "");
    program_pager(1);
    wait_for_closing_line();
    // The step before the unacknowledged "G" must still count as passed; only the row of that step
    // fails, and the dialogue reaches its normal closing line.
    EXPECT_EQ(window_text(50, 9, 8), "  Passed") << term->dump();
    EXPECT_EQ(window_text(50, 10, 8), "  FAILED") << term->dump();
    close_dialogue();
}

TEST_F(WorkflowE2E, AnEmptyPasswordNeverUnlocksALockedPager) {
    for (const Editor* editor : {&wide, &alpha}) {
        SCOPED_TRACE(editor->family);
        term.reset();
        pager.reset();
        start(*editor, {"--password", "AB12"});

        open_dialogue(e2e::Key::F4);
        // Sent as two Enters by batch_setup(), so the editor takes it as a password that was
        // entered and left empty.
        batch_setup("1", "", "");  // an empty group password
        program_pager(1);
        ASSERT_TRUE(term->wait_for_text("Pager Contains a different Group Password")) << term->dump();
        term->press(e2e::Key::Esc);
        ASSERT_TRUE(term->wait_for_text("Pager Programming Aborted By User")) << term->dump();
        close_dialogue();

        open_dialogue(e2e::Key::F3);
        ASSERT_TRUE(term->wait_for_text("ENTER CURRENT PAGER PASSWORD:")) << term->dump();
        term->press(e2e::Key::Enter);  // an empty current password
        ASSERT_TRUE(term->wait_for_text("INVALID PASSWORD ENTERED")) << term->dump();
        term->press(e2e::Key::Enter);
        wait_for_closing_line();
        close_dialogue();

        // Two wrong attempts are expected: one from the empty group password under F4 and one from
        // the empty current password under F3.
        const json state = pager->state_when([](const json& j) {
            return j.contains("pager") && j.at("pager").value("wrong_password_attempts", 0) == 2;
        });
        EXPECT_EQ(state["pager"]["wrong_password_attempts"], 2) << state.dump(2);
        EXPECT_EQ(bytes(state["pager"]["password"]), text_bytes("AB12")) << "the lock stays";
    }
}

TEST_F(WorkflowE2E, ARefusedClockRecordLeavesThePagerUnprogrammed) {
    for (const Editor* editor : {&wide, &alpha}) {
        SCOPED_TRACE(editor->family);
        term.reset();
        pager.reset();
        start(*editor, {"--refuse-clock"});
        term->type("0000016");  // an edit: address 1 takes a new cap code
        // The digits must be on the screen before F4 is pressed, so that the edit is in place when
        // programming starts.
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return s.line(5).find("0000016") != std::string::npos;
        })) << term->dump();

        open_dialogue(e2e::Key::F4);
        batch_setup("1", "", "");
        program_pager(1);
        wait_for_closing_line();
        // program_one_pager() does not fit here, as it expects row 12 to pass too. Row 12 is the
        // clock record, written last, so the four steps before it still succeed.
        for (int row = 8; row <= 11; ++row)
            EXPECT_EQ(window_text(50, row, 8), "  Passed") << "row " << row << "\n" << term->dump();
        EXPECT_EQ(window_text(50, 12, 8), "  FAILED") << term->dump();
        close_dialogue();

        // The edit still counts as unsaved: F3 warns of it.
        term->press(e2e::Key::F3);
        ASSERT_TRUE(term->wait_for_text("Continue reading the values from the pager?")) << term->dump();
        // "n" turns the reading down, which is enough: the question itself proves that the edit
        // was not marked as saved.
        term->type("n");
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return !s.contains("Continue reading the values");
        })) << term->dump();
    }
}

// --verify reads every programmed pager back: one that stores what it is
// sent passes, also when it is locked and gets a new write password (it is
// entered again with that one).
TEST_F(WorkflowE2E, VerifiedWritePasses) {
    // The options must be in place before start(); the trace goes into the scratch folder, where
    // it is read back below.
    editor_options = {"--verify", "--trace", dir.path() + "/trace.txt"};
    struct Case {
        const Editor* editor;
        bool locked_with_new_password;
    };
    for (Case c : {Case{&wide, true}, Case{&alpha, false}}) {
        SCOPED_TRACE(c.editor->family);
        term.reset();
        pager.reset();
        start(*c.editor, c.locked_with_new_password ? std::vector<std::string>{"--password", "GRP1"}
                                                    : std::vector<std::string>{});
        if (c.locked_with_new_password) set_new_write_password("wx9z");
        open_dialogue(e2e::Key::F4);
        // The group password opens the lock that the pager was started with; the new write
        // password takes its place during programming.
        batch_setup("1", "", "", c.locked_with_new_password ? "grp1" : "");
        program_pager(1);
        wait_for_closing_line();
        for (int row = 8; row <= 12; ++row)
            EXPECT_EQ(window_text(50, row, 8), "  Passed") << "row " << row << "\n" << term->dump();
        // Row 13 is there for verification. The label takes 23 columns from column 27, so the
        // result begins at column 50 like those in the rows above.
        EXPECT_EQ(window_text(27, 13, 31), " Verifying Pager Memory  Passed") << term->dump();
        close_dialogue();
        const json state = programmed_state(*pager);
        if (c.locked_with_new_password) {
            EXPECT_EQ(bytes(state["pager"]["password"]), text_bytes("WX9Z"));
        }
        const std::string trace = e2e::read_file(dir.path() + "/trace.txt");
        EXPECT_NE(trace.find("verify: reading back"), std::string::npos);
        EXPECT_NE(trace.find("verify: passed"), std::string::npos);
    }
}

// A pager that acknowledges but stores one byte wrong fails verification;
// the box names the field, the batch goes on, the edits stay unsaved.
TEST_F(WorkflowE2E, AByteStoredWrongFailsVerification) {
    editor_options = {"--verify"};
    for (const Editor* editor : {&wide, &alpha}) {
        SCOPED_TRACE(editor->family);
        term.reset();
        pager.reset();
        // Messages are 16 bytes long, and the last digit of 0x0075 is 5, so the sixth byte of one
        // is hit. The box counts from 1 and names it byte 6.
        start(*editor, {"--batch", "--verified-batch", "--store-wrong", "0x0075"});
        term->type("0000016");  // an edit: address 1 takes a new cap code
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return s.line(5).find("0000016") != std::string::npos;
        })) << term->dump();
        open_dialogue(e2e::Key::F4);
        batch_setup("2", "1", "N");
        for (int n = 1; n <= 2; ++n) {
            program_pager(n);
            ASSERT_TRUE(
                term->wait_for_text("Pager " + std::to_string(n) + " FAILED Verification:", programming_time))
                << term->dump();
            EXPECT_TRUE(term->screen().contains("Page 7, PRESET MESSAGE 03")) << term->dump();
            // The factory message is all blanks (0x20), so the "!" (0x21) after five blanks is the
            // byte that was stored wrong.
            EXPECT_TRUE(term->screen().contains("Read: \"     !          \" (byte 6 = 0x21)"))
                << term->dump();
            term->press(e2e::Key::Space);
            EXPECT_TRUE(term->wait_for_text(" Verifying Pager Memory  FAILED")) << term->dump();
        }
        // After a failure the closing line has another wording, so wait_for_closing_line() would
        // not find it.
        ASSERT_TRUE(term->wait_for_text("Pagers FAILED: 2 - Press Any Key to Continue")) << term->dump();
        term->press(e2e::Key::Enter);
        const json done = pager->state_when(
            [](const json& j) { return j.contains("programmed") && j.at("programmed").size() >= 2; });
        EXPECT_EQ(done["programmed"].size(), 2u) << "the batch went on to a second pager";

        term->press(e2e::Key::F3);
        ASSERT_TRUE(term->wait_for_text("Continue reading the values from the pager?")) << term->dump();
        term->type("n");
        ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) {
            return !s.contains("Continue reading the values");
        })) << term->dump();
    }
}

// --backup DIR: what the pager held is saved before anything is written,
// as the same editor saves it after reading the pager.
TEST_F(WorkflowE2E, BackupHoldsWhatThePagerHeld) {
    const std::string seed = own_pager().write(dir.path());
    const std::string backups = dir.path() + "/backups";
    fs::create_directory(backups);

    // The reference: the pager read with F3 and saved with F4 in file mode.
    help_selector = "1";
    start(alpha, {"--seed", seed});
    open_dialogue(e2e::Key::F3);
    wait_for_closing_line();
    close_dialogue();
    term->press(e2e::Key::F4);
    ASSERT_TRUE(term->wait_for_text("Enter File Name")) << term->dump();
    // The name is typed without an ending; the editor saves it as ref.cf8 in its working folder,
    // which is the scratch folder.
    term->type("ref");
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("Please Press <Return> to Continue")) << term->dump();
    term->press(e2e::Key::Enter);
    term.reset();
    pager.reset();

    help_selector = "0";
    editor_options = {"--backup", backups, "--trace", dir.path() + "/trace.txt"};
    // A new pager from the same seed file holds what the reference was read from, so the two files
    // can be compared byte for byte.
    start(alpha, {"--seed", seed});
    open_dialogue(e2e::Key::F4);
    batch_setup("1", "", "");
    program_pager(1);
    wait_for_closing_line();
    EXPECT_EQ(window_text(27, 13, 31), "Backing Up Pager Memory  Passed") << term->dump();
    EXPECT_EQ(window_text(50, 12, 8), "  Passed") << term->dump();
    close_dialogue();
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(backups)) files.push_back(f.path());
    // One pager was programmed, so exactly one file may be there.
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.size(), std::string("20261222-101502-1234567.cf8").size()) << name;
    // Date, dash and time take 8 + 1 + 6 = 15 characters and change with each run. Only the length
    // of the name and the part from position 15 on are compared; that part has the address the
    // pager held before.
    EXPECT_EQ(name.substr(15), "-1234567.cf8") << name;
    EXPECT_EQ(e2e::read_file(files[0].string()), e2e::read_file(dir.path() + "/ref.cf8"));
    EXPECT_NE(e2e::read_file(dir.path() + "/trace.txt").find("backup: saved as"), std::string::npos);

    // The backup loads with F2, 2.
    fs::copy_file(files[0], dir.path() + "/old.cf8");
    term->press(e2e::Key::F2);
    ASSERT_TRUE(term->wait_for_text("2 - Load From Configuration File")) << term->dump();
    term->type("2");
    ASSERT_TRUE(term->wait_for_text("Enter File Name")) << term->dump();
    term->type("old");
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_for_text("Please Press <Return> to Continue")) << term->dump();
    term->press(e2e::Key::Enter);
    // The pager was programmed without being read first, so the editor still showed its factory
    // address; 1234567 can only come from the loaded file.
    EXPECT_TRUE(term->wait_for_text("ADDRESS 1 - 1234567")) << term->dump();
}

// A backup that cannot be written stops the pager before anything is written.
TEST_F(WorkflowE2E, BackupThatCannotBeWrittenStopsThePager) {
    struct Case {
        const char* folder;
        const char* why;
    };
    for (Case c : {Case{"missing", "Backup not written: folder missing"},
                   Case{"a-file", "Backup not written: not a folder"}}) {
        SCOPED_TRACE(c.folder);
        term.reset();
        pager.reset();
        // This makes "a-file" a plain file, while "missing" is not created at all: the two ways in
        // which the folder cannot be used.
        std::ofstream(dir.path() + "/a-file") << "x";
        const std::string seed = own_pager().write(dir.path());
        editor_options = {"--backup", dir.path() + "/" + c.folder};
        start(wide, {"--seed", seed});
        open_dialogue(e2e::Key::F4);
        batch_setup("1", "", "");
        program_pager(1);
        ASSERT_TRUE(term->wait_for_text("Pager 1 NOT Programmed:")) << term->dump();
        EXPECT_TRUE(term->screen().contains(c.why)) << term->dump();
        term->press(e2e::Key::Space);
        ASSERT_TRUE(term->wait_for_text("Pagers FAILED: 1 - Press Any Key to Continue")) << term->dump();
        EXPECT_EQ(window_text(50, 13, 8), "  FAILED") << term->dump();
        term->press(e2e::Key::Enter);
        const json state = pager->state_when([](const json& j) {
            return j.contains("pager") && j.at("pager").contains("system_data") && j.contains("received");
        });
        // The defaults turn a missing block into an empty vector, so the size check below fails
        // with the whole state printed instead of an exception.
        const std::vector<int> system =
            bytes(state.value("pager", json::object()).value("system_data", json::array()));
        ASSERT_EQ(system.size(), 56u) << state.dump(2);
        // 0x4B comes from the seed. The codeword of the factory address 8 is so small that entry
        // 28 would be 0 if the editor had written its own data.
        EXPECT_EQ(system[28], 0x4B) << "the pager's memory is as it was";
        // The log is searched as one text, so the check holds however its entries are built.
        EXPECT_EQ(state.at("received").dump().find("command E"), std::string::npos) << state.dump(2);
        EXPECT_EQ(state.at("received").dump().find("command F"), std::string::npos) << "not even read";
    }
}

TEST_F(WorkflowE2E, AlphaeditProgramsItsPager) {
    start(alpha);
    program_one_pager();
    const std::vector<int> system = bytes(programmed_state(*pager)["pager"]["system_data"]);
    ASSERT_EQ(system.size(), 56u);
    // Here alphaedit writes 0 where wideedit writes 198; the other two checks are the same for
    // both.
    EXPECT_EQ(system[52], 0);
    EXPECT_EQ(system[53], 0xA2);
    EXPECT_EQ(sum_of(system) % 256, 0);
}

}  // namespace
