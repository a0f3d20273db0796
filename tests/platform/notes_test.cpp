// Messages kept while the terminal is taken and written out once it is back.
#include "platform/notes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string written_out() {
    std::FILE* out = std::tmpfile();
    if (out == nullptr) return "no temporary file";
    notes::write_out(out);
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(Notes, EachTextOnceAfterTheProgramsNameThenForgotten) {
    const std::string name = program_invocation_short_name;
    notes::add("port not ready: /dev/x is in use by another program");
    notes::add("");
    notes::add("port not ready: /dev/x is in use by another program");
    notes::add("port not ready: cannot open /dev/y");
    EXPECT_EQ(written_out(), name + ": port not ready: /dev/x is in use by another program\n" + name +
                                 ": port not ready: cannot open /dev/y\n");
    EXPECT_EQ(written_out(), "");
    for (int i = 0; i < 1000; ++i) notes::add("failure " + std::to_string(i));
    const std::string many = written_out();
    EXPECT_LT(many.size(), 1000u);  // bounded, however long the session
    EXPECT_NE(many.find("failure 0\n"), std::string::npos);
}

// Without a terminal to give back (a command line), the texts go to
// standard error as the program ends; while the terminal is taken they wait
// for it to be given back.
TEST(Notes, WithoutATerminalTheTextsAreWrittenAsTheProgramEnds) {
    for (const bool terminal_taken : {false, true}) {
        std::FILE* capture = std::tmpfile();
        ASSERT_NE(capture, nullptr);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(::fileno(capture), 2);
            if (terminal_taken) notes::hold();
            notes::add("port not ready: cannot open /dev/z");
            std::exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::rewind(capture);
        std::string text;
        for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) text += static_cast<char>(c);
        std::fclose(capture);
        EXPECT_EQ(text, terminal_taken ? std::string()
                                       : std::string(program_invocation_short_name) +
                                             ": port not ready: cannot open /dev/z\n");
    }
}

}  // namespace
