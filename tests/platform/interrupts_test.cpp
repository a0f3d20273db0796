// End requests by signal: recorded by the handler, acted on by the waits.
#include "platform/interrupts.h"
#include "platform/timing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

// Thrown by the stop action so that a test gets control back from a wait that would otherwise end
// the program.
struct StopRequested {
    int signal;
};

int acted_on = 0;
// Runs from check() and the waits, not inside the signal handler, which is what allows it to
// throw.
void record_and_unwind(int sig) {
    acted_on = sig;
    throw StopRequested{sig};
}

class Interrupts : public ::testing::Test {
protected:
    // Requests left by an earlier test are cleared before the action is set, so that nothing old
    // can set it off.
    void SetUp() override {
        intr::clear();
        acted_on = 0;
        intr::set_stop_action(record_and_unwind);
    }
    void TearDown() override {
        intr::set_stop_action(nullptr);
        intr::uninstall();
        intr::clear();
    }
};

bool wake_readable() {
    // A timeout of 0 only asks whether a byte is there; it neither waits nor takes it, so the
    // answer stays true until drain_wake().
    pollfd p{intr::wake_fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST_F(Interrupts, ARealSignalIsOnlyRecordedUntilAWaitLooksAtIt) {
    ASSERT_TRUE(intr::install());
    ASSERT_EQ(std::raise(SIGTERM), 0);  // the process goes on
    EXPECT_EQ(intr::pending_stop(), SIGTERM);
    EXPECT_TRUE(wake_readable());
    EXPECT_EQ(acted_on, 0);
    EXPECT_THROW(intr::check(), StopRequested);
    EXPECT_EQ(acted_on, SIGTERM);
    EXPECT_NO_THROW(intr::check());  // taken once
    intr::drain_wake();
    EXPECT_FALSE(wake_readable());
}

TEST_F(Interrupts, TheFirstEndRequestWinsAndResizeIsSeparate) {
    ASSERT_TRUE(intr::install());
    std::raise(SIGHUP);
    // The later SIGINT does not replace the recorded SIGHUP, and SIGWINCH sets a mark of its own
    // that the first take_resize() uses up.
    std::raise(SIGINT);
    std::raise(SIGWINCH);
    EXPECT_EQ(intr::pending_stop(), SIGHUP);
    EXPECT_TRUE(intr::take_resize());
    EXPECT_FALSE(intr::take_resize());
}

TEST_F(Interrupts, APendingRequestEndsASleepBeforeItStarts) {
    intr::simulate(SIGTERM);
    tim::set_time_source(nullptr);  // the real clock: a test that hangs here has failed
    EXPECT_THROW(tim::sleep_us(30'000'000), StopRequested);
    EXPECT_EQ(acted_on, SIGTERM);
}

TEST_F(Interrupts, ASignalArrivingDuringASleepCutsItShort) {
    ASSERT_TRUE(intr::install());
    tim::set_time_source(nullptr);
    // The signal is aimed at this thread because one sent to the whole process could be delivered
    // to the sender instead and leave the sleep undisturbed.
    const pthread_t sleeper = ::pthread_self();
    std::thread sender([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::pthread_kill(sleeper, SIGTERM);
    });
    bool cut_short = false;
    try {
        tim::sleep_us(30'000'000);
    } catch (const StopRequested& s) {
        cut_short = s.signal == SIGTERM;
    }
    // The join comes before the test ends on either outcome, since destroying a thread that is
    // still joinable terminates the program.
    sender.join();
    EXPECT_TRUE(cut_short);
}

// The terminal goes away (its other side closes) while the program sleeps
// or waits on another line: that is an end request, as SIGHUP would be.
TEST_F(Interrupts, AWatchedTerminalThatGoesAwayEndsAnyWait) {
    ASSERT_TRUE(intr::install());
    tim::set_time_source(nullptr);
    for (const bool sleeping : {true, false}) {
        SCOPED_TRACE(sleeping ? "in a sleep" : "waiting on another line");
        acted_on = 0;
        // O_NOCTTY keeps the pair from becoming the controlling terminal, so closing the master
        // raises no real SIGHUP here; the one seen below comes from the watch.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        // Nothing is ever written to the pipe, so the wait on it can end early only through the
        // terminal.
        int line[2];
        ASSERT_EQ(::pipe(line), 0);
        intr::watch_terminal(terminal);
        std::thread closer([master] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(master);
        });
        if (sleeping) {
            EXPECT_THROW(tim::sleep_us(30'000'000), StopRequested);
        } else {
            EXPECT_THROW(intr::wait_for(line[0], POLLIN, 30'000'000), StopRequested);
        }
        closer.join();
        EXPECT_EQ(acted_on, SIGHUP);
        // The watch is lifted before the descriptor is closed, because its number may be given to
        // another file in the next pass.
        intr::watch_terminal(-1);
        for (const int fd : {terminal, line[0], line[1]}) ::close(fd);
    }
}

}  // namespace
