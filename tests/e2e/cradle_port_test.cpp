// Finding the cradle: --list-ports of both editors, the port that PAGER_PORT
// names when --port does not, and the reason in words on standard error when
// that port cannot be opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"
#include "link/port_report.h"
#include "tmux_terminal.h"

namespace {

using e2e::read_file;

// Checks port selection from outside, by running the editors and comparing what they print with
// port_list_lines and port_list_summary called in the test itself. The listing test goes through
// run, which returns an Outcome whose status stays -1 if the shell cannot be started or does not
// exit normally. The other test drives one editor in a tmux terminal and reads its standard error
// from a file. A Pty supplies a device path that really exists.
struct Outcome {
    int status = -1;
    std::string out;
};

// `command` run by the shell, standard output only.
Outcome run(const std::string& command) {
    Outcome r;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// slave stays empty when any step of opening fails, which the test checks before using it. The
// master is held open for the object's lifetime so that the slave path stays valid.
struct Pty {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    std::string slave;
    Pty() {
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
};

TEST(CradlePort, ListPortsGivesEveryPortAndTheChosenOne) {
    const std::string ports = port_list_lines(serial::list_ports());
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    struct Case {
        std::string environment, options, chosen;
    };
    const Case cases[] = {
        {"env -u PAGER_PORT", "", "/dev/ttyS0 (the default)"},
        {"PAGER_PORT=" + pty.slave, "", pty.slave + " (PAGER_PORT)"},
        {"PAGER_PORT=/dev/ttyUSB7", "--port " + pty.slave, pty.slave + " (--port)"},
    };
    for (const char* program : {WIDEEDIT_PATH, ALPHAEDIT_PATH})
        for (const Case& c : cases) {
            const Outcome r = run(c.environment + " " + program + " " + c.options + " --list-ports");
            EXPECT_EQ(r.status, 0) << program << " " << c.options;
            EXPECT_EQ(r.out, ports + "cradle port: " + c.chosen + "\n") << program << " " << c.environment;
        }
    // Set but empty is a script's mistake, not the default port.
    for (const char* program : {WIDEEDIT_PATH, ALPHAEDIT_PATH}) {
        const Outcome r = run(std::string("PAGER_PORT= ") + program + " --list-ports 2>&1");
        EXPECT_NE(r.status, 0) << program;
        EXPECT_NE(r.out.find("PAGER_PORT is set but empty"), std::string::npos) << r.out;
    }
    EXPECT_EQ(ports.find(pty.slave), std::string::npos) << "a pseudo-terminal is no serial port";
}

// The editor opens the port PAGER_PORT names: one that does not exist gives
// the documented error 11 box, and once the terminal is back the reason and
// the machine's ports on standard error; the trace says so as well.
TEST(CradlePort, APortThatDoesNotExistIsNamedOnStandardErrorAfterTheBox) {
    e2e::ScratchDir dir{"cradle_port_e2e"};
    ASSERT_FALSE(dir.path().empty());
    e2e::Launch launch;
    // The shell receives the editor's path as $0 and its arguments as "$@", so only standard error
    // is redirected and the screen stays on the terminal. The relative file name lands in the
    // scratch folder through working_dir.
    launch.argv = {"/bin/sh",     "-c",      "PAGER_PORT=/dev/no-such-cradle \"$0\" \"$@\" 2> editor-stderr",
                   WIDEEDIT_PATH, "--trace", dir.path() + "/line.trace",
                   "0",           "97"};
    launch.working_dir = dir.path();
    auto term = std::make_unique<e2e::TmuxTerminal>(launch);
    ASSERT_TRUE(term->wait_for_text("Press Return to Continue:")) << term->dump();
    term->press(e2e::Key::Enter);
    // Column 4 is just past the E of the page tag, so "1 " matches page 1 but not "10" to "15".
    ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) { return s.text(4, 2, 2) == "1 "; }))
        << term->dump();
    // The page tag can already be showing while a notice waits for Return; it has to go before F3
    // is pressed.
    if (term->screen().contains("Press Return to Continue")) term->press(e2e::Key::Enter);
    term->press(e2e::Key::F3);
    ASSERT_TRUE(term->wait_for_text("Continue with Read/Write??")) << term->dump();
    term->type("y");
    ASSERT_TRUE(term->wait_for_text("Com Port 1 Not Responding!")) << term->dump();
    term->press(e2e::Key::Enter);
    ASSERT_TRUE(term->wait_until([](const e2e::Screen& s) { return !s.contains("Com Port 1"); }))
        << term->dump();
    EXPECT_EQ(read_file(dir.path() + "/editor-stderr"), "")
        << "nothing on the terminal while the editor has it";
    // Nothing was edited, so Esc leads to the plain quit question.
    term->press(e2e::Key::Esc);
    ASSERT_TRUE(term->wait_for_text("Quit Editing")) << term->dump();
    term->type("y");
    // The file is compared only after the exit, since the two lines are expected once the editor
    // has given the terminal back.
    ASSERT_TRUE(term->wait_for_exit()) << term->dump();
    const std::string reason = "port not ready: /dev/no-such-cradle: no such device";
    const std::string ports = port_list_summary(serial::list_ports());
    EXPECT_EQ(read_file(dir.path() + "/editor-stderr"),
              "wideedit: " + reason + "\nwideedit: " + ports + "\n");
    // The trace is searched for both texts without the "wideedit: " prefix, as it may hold other
    // lines too.
    const std::string trace = read_file(dir.path() + "/line.trace");
    EXPECT_NE(trace.find(reason), std::string::npos) << trace;
    EXPECT_NE(trace.find(ports), std::string::npos) << trace;
}

}  // namespace
