// Replacing the program with another one from the current directory.
#include "platform/overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the last fake_overlay call received; a plain function used as handler has nowhere else to
// keep it.
std::string seen_program;
std::vector<std::string> seen_args;
int fake_overlay(const std::string& program, const std::vector<std::string>& args) {
    seen_program = program;
    seen_args = args;
    return -1;
}

// Runs exec_program in a child process inside `dir`; returns the child's
// exit status (99 when exec_program returned).
int overlay_in_child(const std::filesystem::path& dir, const std::string& program,
                     const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only the child changes directory, so the test process stays where it was. Status 98
        // tells this failure from the 99 below, and _exit skips the exit handlers and stream
        // buffers copied from the parent.
        if (::chdir(dir.c_str()) != 0) ::_exit(98);
        overlay::exec_program(program, args);
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/overlay-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        overlay::set_handler(nullptr);
        std::filesystem::remove_all(dir);
    }
    void make_menu_program(const std::string& name) {
        const auto path = dir / name;
        // The script records how it was started, in a file relative to its current directory. The
        // stream is a temporary, closed at the end of this statement, because a file still open
        // for writing cannot be executed.
        std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" > ran.txt\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Gives an empty string when ran.txt does not exist, which is how the tests see that no
    // program ran.
    std::string ran() {
        std::ifstream in(dir / "ran.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(Overlay, AnInstalledHandlerReplacesTheRealOverlay) {
    overlay::set_handler(fake_overlay);
    EXPECT_EQ(overlay::exec_program("KESTRAN.EXE", {"KESTRAN.EXE", "KESTRAN.EXE", "100"}), -1);
    EXPECT_EQ(seen_program, "KESTRAN.EXE");
    EXPECT_EQ(seen_args, (std::vector<std::string>{"KESTRAN.EXE", "KESTRAN.EXE", "100"}));
}

TEST_F(Overlay, RunsTheProgramOfTheCurrentDirectoryWithTheArguments) {
    make_menu_program("MENU.EXE");
    // The first argument is argv[0], which the kernel replaces with the script's path for $0; the
    // other two arrive as $*.
    EXPECT_EQ(overlay_in_child(dir, "MENU.EXE", {"MENU.EXE", "MENU.EXE", "100"}), 0);
    EXPECT_EQ(ran(), "./MENU.EXE MENU.EXE 100\n");
}

TEST_F(Overlay, FailsWithoutRunningAnythingElse) {
    std::filesystem::create_directory(dir / "sub");
    make_menu_program("sub/MENU.EXE");
    // "sh" would be found by a search of PATH, and sub/MENU.EXE exists and is executable, so these
    // two show that neither PATH nor a folder in the name is followed.
    const char* refused[] = {"", "sh", "sub/MENU.EXE", "../MENU.EXE", "/bin/sh", "NOT-THERE.EXE"};
    for (const char* program : refused) {
        EXPECT_EQ(overlay_in_child(dir, program, {program}), 99) << program;
    }
    EXPECT_EQ(ran(), "");
    EXPECT_EQ(overlay::exec_program("NOT-THERE.EXE", {"NOT-THERE.EXE"}), -1);
}

}  // namespace
