// Messages kept while the terminal is taken and written out once it is back.
#include "platform/notes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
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
    notes::hold();
    notes::add("port not ready: /dev/x is in use by another program");
    notes::add("");
    notes::add("port not ready: /dev/x is in use by another program");
    notes::add("port not ready: cannot open /dev/y");
    EXPECT_EQ(written_out(), name + ": port not ready: /dev/x is in use by another program\n" + name +
                                 ": port not ready: cannot open /dev/y\n");
    EXPECT_EQ(written_out(), "");
    notes::hold();
    for (int i = 0; i < 1000; ++i) notes::add("failure " + std::to_string(i));
    const std::string many = written_out();
    EXPECT_LT(many.size(), 1000u);  // bounded, however long the session
    EXPECT_NE(many.find("failure 0\n"), std::string::npos);
}

// Without a terminal to give back (a command line), a text goes to standard
// error at once.
TEST(Notes, WithoutATerminalATextIsWrittenAtOnce) {
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(::fileno(capture), 2);
    notes::add("port not ready: cannot open /dev/z");
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::rewind(capture);
    std::string text;
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) text += static_cast<char>(c);
    std::fclose(capture);
    EXPECT_EQ(text, std::string(program_invocation_short_name) + ": port not ready: cannot open /dev/z\n");
    EXPECT_EQ(written_out(), "");
}

}  // namespace
