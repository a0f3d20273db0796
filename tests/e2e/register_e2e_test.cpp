// The programming register with the real editor in a real terminal against
// the virtual pager: two workstations' worth of editors sharing one register
// file, and a row exported back into the file it was programmed from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "command_line.h"
#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Used for the waits in program_batch() that depend on the pager's progress; the other waits there
// keep the default time-out.
constexpr auto programming_time = 45s;  // six pauses of 2,000 ms, and room

// The output and exit status of the wide editor's command line.
struct CommandRun {
    // Stays -1 when no pipe could be made and is -1 again when a signal ended the command. A
    // command that could not be executed gives 127.
    int status = -1;
    std::string out;
};

// Runs the editor's command line in a child whose standard output goes into a pipe. Standard error
// is not captured and stays that of the test.
CommandRun command_line(const std::vector<std::string>& args) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], 1);
        ::close(pipe_fds[0]);
        std::vector<std::string> all = {WIDEEDIT_PATH};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers lead into the strings of `all`, so they are taken only once that vector
        // is complete; adding to it later could move the strings.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    CommandRun run;
    char buffer[4096];
    // Reads to the end of the output before waiting for the child: a child with more output than
    // the pipe holds would otherwise block in its write and never end. The end is seen only
    // because the parent has closed its own copy of the write side.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, n);
    ::close(pipe_fds[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::vector<json> register_rows(const std::string& path) {
    const CommandRun run = command_line({"--register", path, "register", "list", "--json"});
    std::vector<json> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        json row = json::parse(line, nullptr, false);
        if (row.value("event", "") == "row") rows.push_back(row);  // the run's end object follows them
    }
    return rows;
}

// Puts address 1 together from the pager's system data. Bytes 28 to 31, highest first, form a
// number whose upper 22 bits hold the address in steps of 8, and the low four bits of byte 0 are
// added. Bytes 00 0F A0 00 are 1,024,000; shifted right by 10 that is 1000, already a multiple of
// 8, so with 0 in byte 0 the address is 1000 and with 3 it is 1003.
std::uint32_t address1(const json& system) {
    const auto b = [&](int i) { return system.at(i).get<std::uint32_t>(); };
    const std::uint32_t c = (b(28) << 24) | (b(29) << 16) | (b(30) << 8) | b(31);
    return ((c >> 10) & 0xFFFFFFF8u) + (b(0) & 0x0F);
}

// One workstation: a virtual pager with a fresh pager after each one, and
// the wide editor on its cradle, recording into `register_path`.
class Workstation {
public:
    // The pager comes first because the editor's --port needs its cradle. Each workstation has its
    // own directory, so two of them can run side by side with only the register file in common.
    Workstation(const std::string& register_path,
                const std::vector<std::string>& pager_options = {"--batch"}) {
        std::vector<std::string> options = {"--family", "wide", "--model", "100"};
        options.insert(options.end(), pager_options.begin(), pager_options.end());
        pager = std::make_unique<e2e::VirtualPager>(PAGERSIM_PATH, dir.path(), options);
        e2e::Launch launch;
        launch.argv = {WIDEEDIT_PATH, "--register", register_path, "--port", pager->cradle(), "0", "100"};
        launch.working_dir = dir.path();
        term = std::make_unique<e2e::TmuxTerminal>(launch);
    }

    // Up to the first page; false (and `trouble` says where) on a time-out.
    bool started() {
        if (!term->wait_for_text("Press Return to Continue:")) return fail("start");
        term->press(e2e::Key::Enter);
        // The page text alone is not enough: "Factory Defaults" must be gone too before the page
        // counts as reached. fail() returns false, so a time-out makes the whole expression false
        // and leaves the reason in `trouble`.
        return term->wait_until([](const e2e::Screen& s) {
            return s.contains("ADDRESS 1 -") && !s.contains("Factory Defaults");
        }) || fail("first page");
    }

    // F4, a batch of `pagers` with `step` and address 1 marked, and every
    // pager of it; a pager whose cap code is held is skipped (N).
    bool program_batch(int pagers, const char* step) {
        // Each prompt is awaited before its answer is typed, and the first one that does not come
        // ends the batch with its name in `trouble`.
        term->press(e2e::Key::F4);
        if (!term->wait_for_text("Continue with Read/Write??")) return fail("caution");
        term->type("y");
        if (!term->wait_for_text("Please Press <Return> to Continue")) return fail("notice");
        term->press(e2e::Key::Enter);
        if (!term->wait_for_text("Number of Pagers? -")) return fail("number");
        term->type(std::to_string(pagers));
        term->press(e2e::Key::Enter);
        // The step is typed only for more than one pager, as is the "Y" that marks address 1
        // below; a batch of one ignores `step`, which may then be empty.
        if (pagers > 1) term->type(step);
        if (!term->wait_for_text("Current Group Password?:")) return fail("password");
        term->press(e2e::Key::Enter);
        term->press(e2e::Key::Enter);
        if (!term->wait_for_text("Address   Current")) return fail("marks");
        if (pagers > 1) term->type("Y");
        if (!term->wait_for_text("Everything Correct? :")) return fail("confirmation");
        term->type("Y");
        for (int n = 1; n <= pagers; ++n) {
            const std::string prompt = "Any Key-Program Pager " + std::to_string(n) + " <ESC-Abort>";
            if (!term->wait_for_text(prompt, programming_time)) return fail(prompt);
            term->press(e2e::Key::Space);
            // The text that shows pager n is done: the prompt for the next one or, after the last,
            // the closing text. In a batch of 3, pager 2 is followed by the prompt for pager 3.
            const std::string next = n < pagers ? "Any Key-Program Pager " + std::to_string(n + 1)
                                                : "Please Press Any Key to Continue";
            bool asked = false;
            // Ends on whichever comes first, the question about a held cap code or the text after
            // this pager. `asked` keeps the answer of the last screen looked at.
            if (!term->wait_until(
                    [&](const e2e::Screen& s) {
                        asked = s.contains("Program anyway? Y/N");
                        return asked || s.contains(next);
                    },
                    programming_time))
                return fail("pager " + std::to_string(n));
            // No question means that this pager was programmed, and the next round finds its
            // prompt already on the screen.
            if (!asked) continue;
            ++boxes;
            term->type("N");
            if (!term->wait_for_text("Press Any key to Continue Or <ESC> to Abort"))
                return fail("refused box");
            // Space goes on with the batch, where Esc would abort it.
            term->press(e2e::Key::Space);
        }
        // Needed when the last pager was skipped, as the loop has then not waited for the closing
        // text. The refusal box does not match by mistake: it has "key" in small letters.
        if (!term->wait_for_text("Please Press Any Key to Continue", programming_time))
            return fail("closing");
        term->press(e2e::Key::Enter);
        return true;
    }

    // Address 1 of every pager this workstation programmed.
    std::vector<std::uint32_t> programmed(std::size_t expected) const {
        // Waits for the pager's state to hold at least `expected` finished pagers, as the screen
        // may be ahead of it. Surplus pagers are returned too, so that a caller comparing counts
        // notices them.
        const json state = pager->state_when(
            [&](const json& j) { return j.contains("programmed") && j.at("programmed").size() >= expected; });
        std::vector<std::uint32_t> codes;
        if (state.contains("programmed"))
            for (const json& p : state.at("programmed")) codes.push_back(address1(p.at("system_data")));
        return codes;
    }

    // Returns false so that a step can end with `return fail(...)`. The screen is dumped at once,
    // while it still shows the trouble.
    bool fail(const std::string& where) {
        trouble = where + "\n" + term->dump();
        return false;
    }

    // Members are destroyed in reverse order: first the editor, then the pager it is connected to,
    // and last the directory both work in.
    e2e::ScratchDir dir{"register_e2e"};
    std::unique_ptr<e2e::VirtualPager> pager;
    std::unique_ptr<e2e::TmuxTerminal> term;
    // Pagers skipped because their cap code was held. It adds up over all batches of this
    // workstation and is never reset.
    int boxes = 0;
    std::string trouble;
};

class RegisterE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shared.ok()); }
    // Holds just the register, apart from the workstations' own directories.
    e2e::ScratchDir shared{"register_e2e_shared"};
    std::string register_path() const { return shared.path() + "/pagers.db"; }
};

TEST_F(RegisterE2E, TwoEditorsOnTwoCradlesFromTheSameStartGiveEachCapCodeToOnePager) {
    Workstation a(register_path()), b(register_path());
    bool done[2] = {};
    std::thread runs[2];
    Workstation* stations[2] = {&a, &b};
    // Each thread uses its own workstation and its own element of `done`. The index is captured by
    // value, since the loop goes on while the thread runs.
    for (int i = 0; i < 2; ++i)
        runs[i] =
            std::thread([&, i] { done[i] = stations[i]->started() && stations[i]->program_batch(3, "8"); });
    // Both threads are joined before the first ASSERT: it may leave the test, and destroying a
    // thread that is still joinable ends the whole process.
    for (std::thread& t : runs) t.join();
    ASSERT_TRUE(done[0]) << a.trouble;
    ASSERT_TRUE(done[1]) << b.trouble;

    // How many are skipped depends on how the two runs interleave, so only the minimum is fixed.
    // With 3 skipped, 3 of the 6 pagers must be programmed.
    const int skipped = a.boxes + b.boxes;
    EXPECT_GE(skipped, 1) << "both batches start at 0000008";
    std::multiset<std::uint32_t> programmed;
    for (Workstation* w : stations)
        for (std::uint32_t code : w->programmed(static_cast<std::size_t>(3 - w->boxes)))
            programmed.insert(code);
    EXPECT_EQ(programmed.size(), static_cast<std::size_t>(6 - skipped));

    // A multiset keeps duplicates, so a pager recorded twice makes the comparison fail; a set
    // would hide it.
    std::multiset<std::uint32_t> recorded;
    for (const json& row : register_rows(register_path()))
        if (row.value("action", "") == "program")
            recorded.insert(row["addresses"][0]["cap_code"].get<std::uint32_t>());
    EXPECT_EQ(recorded, programmed) << "every programmed pager recorded once";
    for (std::uint32_t code : programmed)
        EXPECT_EQ(programmed.count(code), 1u) << code << " went to two pagers";
}

TEST_F(RegisterE2E, AnExportedRowIsTheFileThePagerWasProgrammedFrom) {
    Workstation w(register_path());
    // The sample as this system's own save writes it: the reader takes the
    // version as a word, so the blank after it does not come back.
    std::string sample = e2e::read_file(GOLDEN_DIR "/sample.cfw");
    ASSERT_EQ(sample.substr(0, 5), "4.70 ");
    sample.erase(4, 1);
    std::ofstream(w.dir.path() + "/sample.cfw", std::ios::binary) << sample;
    ASSERT_TRUE(w.started()) << w.trouble;
    w.term->press(e2e::Key::F2);
    ASSERT_TRUE(w.term->wait_for_text("Enter Selection:")) << w.term->dump();
    w.term->type("2");
    ASSERT_TRUE(w.term->wait_for_text("Enter File Name(None for convx.cfw):")) << w.term->dump();
    w.term->type("sample");
    w.term->press(e2e::Key::Enter);
    ASSERT_TRUE(w.term->wait_for_text("Please Press <Return> to Continue")) << w.term->dump();
    w.term->press(e2e::Key::Enter);
    ASSERT_TRUE(w.term->wait_until([](const e2e::Screen& s) { return s.contains("ADDRESS 1 -"); }))
        << w.term->dump();
    ASSERT_TRUE(w.program_batch(1, "")) << w.trouble;

    const std::vector<json> rows = register_rows(register_path());
    ASSERT_EQ(rows.size(), 1u);
    const std::string exported = w.dir.path() + "/exported.cfw";
    const CommandRun run = command_line({"--register", register_path(), "register", "export",
                                         std::to_string(rows[0]["row"].get<int>()), "-o", exported});
    ASSERT_EQ(run.status, 0);
    // All but the write password, which the register never keeps.
    std::string without_password = sample;
    without_password.erase(without_password.find("AB12\r\n"), 4);
    EXPECT_EQ(e2e::read_file(exported), without_password);

    // The next pager from the same file: its cap code is flagged.
    ASSERT_TRUE(w.program_batch(1, "")) << w.trouble;
    EXPECT_EQ(w.boxes, 1);
    EXPECT_EQ(register_rows(register_path()).size(), 1u);
}

TEST_F(RegisterE2E, TheCommandLineRefusesAHeldCapCodeUnlessAllowed) {
    e2e::ScratchDir dir("register_cli");
    e2e::VirtualPager pager(PAGERSIM_PATH, dir.path(),
                            {"--family", "wide", "--model", "100", "--batch", "--verified-batch"});
    ASSERT_TRUE(pager.ready());
    // An empty `location` means the shared register; `extra` options go behind the others.
    const auto program = [&](std::vector<std::string> extra, const std::string& location = "") {
        std::vector<std::string> argv = {
            WIDEEDIT_PATH,  "program",    GOLDEN_DIR "/sample.cfw",
            "--model",      "100",        "--port",
            pager.cradle(), "--register", location.empty() ? register_path() : location};
        argv.insert(argv.end(), extra.begin(), extra.end());
        e2e::CommandSetup setup;
        setup.dir = dir.path();
        setup.timeout = 170s;
        return e2e::run_command(argv, setup);
    };
    const e2e::CommandRun first = program({});
    ASSERT_EQ(first.status, 0) << first.err;
    // The same file against the same register, so its cap code is already held by the first pager.
    const e2e::CommandRun second = program({});
    EXPECT_EQ(second.status, 9) << second.err;
    EXPECT_NE(second.err.find("Cap code 0001000 is held by another pager"), std::string::npos) << second.err;
    const e2e::CommandRun allowed = program({"--allow-reuse"});
    EXPECT_EQ(allowed.status, 0) << allowed.err;
    // The first run and the allowed one; the refused run between them left no row.
    EXPECT_EQ(register_rows(register_path()).size(), 2u);

    // A directory in the place of the register file cannot be opened as one, not even by root,
    // whom file permissions would not stop.
    std::filesystem::create_directory(dir.path() + "/not-a-file.db");
    const e2e::CommandRun broken = program({}, dir.path() + "/not-a-file.db");
    EXPECT_EQ(broken.status, 8) << broken.err;
    EXPECT_NE(broken.err.find("cannot be opened"), std::string::npos) << broken.err;
    // The same unusable location, yet the run succeeds, so with --no-register it does not stand in
    // the way.
    const e2e::CommandRun off = program({"--no-register"}, dir.path() + "/not-a-file.db");
    EXPECT_EQ(off.status, 0) << off.err;
}

}  // namespace
