// `wideedit program` on four virtual cradles at once: every pager takes the
// next place of the batch when it starts, a failing cradle and one whose
// port goes away do not stop the others, and a signal ends every cradle's
// process and gives every port back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e_support.h"
#include "event_schema.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The wide editor's command line, its JSON lines read as they come.
class CommandLine {
public:
    // Forks and runs WIDEEDIT_PATH with `args` in `dir`. Standard output alone goes into the pipe;
    // standard error stays the test's own, so output() never holds it.
    CommandLine(const std::vector<std::string>& args, const std::string& dir) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            // Status 126 means the folder could not be entered and 127, below, that the program
            // could not be started, so neither passes for one of the editor's statuses the tests
            // expect. `_exit` keeps the child from running the test program's own exit handlers.
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            std::vector<std::string> all = {WIDEEDIT_PATH};
            all.insert(all.end(), args.begin(), args.end());
            // These are pointers into the strings of `all`, so `all` must be complete before the
            // loop and must not change after it. execv needs the null pointer at the end.
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The write end is closed before this, or the reader would never see the end of the pipe.
        // The descriptor is captured by value because `out` ends with the constructor. Starting
        // the thread in the body, not in the initialisers, means the mutex and the lists it uses
        // are already built.
        reader_ = std::thread([this, fd = out[0]] { read_lines(fd); });
    }
    // A program still running when a test leaves early through an ASSERT is killed and reaped
    // here. The second join serves the case of a failed fork, where pid_ is not positive but the
    // reader was started: destroying a joinable thread would end the whole test program.
    ~CommandLine() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            finish();
        }
        if (reader_.joinable()) reader_.join();
    }

    // Valid until finish(), which sets it to -1; take what depends on it, such as the list of
    // children, before that.
    pid_t pid() const { return pid_; }

    // Waits until an event for which `found` holds has come; false on time-out.
    template <typename Found>
    bool wait_for(Found found, std::chrono::seconds timeout) {
        // The lock is held until the return expression is done, so the last search sees the same
        // list as the wait did. `found` runs under that lock and is called again for the same
        // events at each wake-up: it must bear repeats and must not call events() or output().
        std::unique_lock<std::mutex> lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] {
            for (const json& e : events_)
                if (found(e)) return true;
            // The end of the output also ends the wait, so a program that stops early does not
            // cost the whole time-out; the search after the wait then decides between true and
            // false.
            return closed_;
        }) && std::any_of(events_.begin(), events_.end(), found);
    }

    // The exit status once it has ended (-1 when a signal ended it).
    int finish() {
        // Waits for the process first and then for the reader, so that events() and output() are
        // complete once this has returned. The status belongs to the first call, as pid_ is given
        // up here.
        int raw = 0;
        if (pid_ > 0) ::waitpid(pid_, &raw, 0);
        // A reaped process number can be given to another process; clearing it keeps the
        // destructor from killing a stranger.
        pid_ = -1;
        if (reader_.joinable()) reader_.join();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::vector<json> events(const std::string& kind) {
        // Returns copies made under the lock, so a test may go through them while the reader is
        // still adding events.
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<json> chosen;
        for (const json& e : events_)
            if (e.value("event", "") == kind) chosen.push_back(e);
        return chosen;
    }
    std::string output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    void read_lines(int fd) {
        std::string pending;
        char buffer[4096];
        // Both the end of the pipe (0) and an error (-1) end the loop. The lock is taken after
        // read() has returned, so a silent program does not keep events() or wait_for() waiting
        // for the mutex.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, static_cast<std::size_t>(n));
            std::lock_guard<std::mutex> lock(mutex_);
            // One read may bring several lines or part of one. With `{"a":1}\n{"b"` in `pending`,
            // the first line is taken and `{"b"` stays for the next read to complete. Text after
            // the last line feed is not recorded at all.
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;
                 pending.erase(0, end + 1)) {
                const std::string line = pending.substr(0, end);
                text_ += line + "\n";
                // With `false` as its last argument the parser returns a discarded value for bad
                // JSON instead of throwing, which would end the test program from this thread.
                // Plain messages therefore stay in text_ for output() but do not become events.
                const json e = json::parse(line, nullptr, false);
                if (e.is_object()) events_.push_back(e);
            }
            arrived_.notify_all();
        }
        ::close(fd);
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock and then announced, so a waiting wait_for() cannot miss the end of
        // the output.
        closed_ = true;
        arrived_.notify_all();
    }

    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<json> events_;
    std::string text_;
    bool closed_ = false;
};

// Bytes 28 to 31 are read as one number, high byte first; shifted right by 10 with its low three
// bits cleared, it gives the upper part of the address, and the low half of byte 0 is added. For
// 00 FA 20 00 the shift gives 16008, and a byte 0 of 03 makes it 16011. A missing byte throws.
std::uint32_t address1(const json& system) {
    const auto b = [&](int i) { return system.at(i).get<std::uint32_t>(); };
    const std::uint32_t c = (b(28) << 24) | (b(29) << 16) | (b(30) << 8) | b(31);
    return ((c >> 10) & 0xFFFFFFF8u) + (b(0) & 0x0F);
}

// Address 1 of every pager the cradle's pager programmed, in order.
std::vector<std::uint32_t> programmed(const e2e::VirtualPager& pager) {
    const json state = pager.state_when([](const json& j) { return j.contains("programmed"); });
    std::vector<std::uint32_t> codes;
    // A state without the list gives an empty result, which is what the tests for refused batches
    // look for.
    if (state.is_object() && state.contains("programmed"))
        for (const json& p : state.at("programmed")) codes.push_back(address1(p.at("system_data")));
    return codes;
}

// Reads the register through the editor's own `list --json`, one row to a line. The command runs
// in "/", so `path` has to be absolute.
std::vector<json> register_rows(const std::string& path) {
    CommandLine list({"--register", path, "register", "list", "--json"}, "/");
    // The output is complete only after this.
    list.finish();
    std::vector<json> rows;
    std::istringstream lines(list.output());
    for (std::string line; std::getline(lines, line);) rows.push_back(json::parse(line, nullptr, false));
    return rows;
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* entry = ::readdir(proc)) {
        // Names that are not numbers, such as "self", become 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name stands in parentheses and may itself hold spaces and parentheses, so
        // the fields are counted from the last one. From `77 (a) b) S 12` the rest is `S 12`:
        // state S, parent 12. A process that ended meanwhile leaves no text to read and is passed
        // over.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

// Signal 0 sends nothing and only asks whether the process exists. Other errors, such as a lack of
// permission, mean that it does; so does a process that has ended but is not yet reaped.
bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Another program can take the port as the editor takes it: opened, held
// exclusively and locked.
bool port_free(const std::string& path) {
    // O_NOCTTY keeps the port from becoming the test's controlling terminal, and O_NONBLOCK keeps
    // the open from waiting for a carrier.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    // LOCK_NB turns a lock held elsewhere into a plain false instead of a wait. Closing the
    // descriptor gives the lock back, so the check leaves the port as it found it.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

// The virtual cradles of one run, a scratch folder and a simulator process for each, with the same
// index in both lists.
class Cradles {
public:
    // Each cradle's pager is exchanged as soon as it is verified, unless its
    // options begin with "--stays" (the pager stays in its cradle).
    explicit Cradles(const std::vector<std::vector<std::string>>& faults) {
        // Taken by value because the marker "--stays" is removed: it is a word of these tests and
        // must not reach the simulator.
        for (std::vector<std::string> extra : faults) {
            const bool stays = !extra.empty() && extra.front() == "--stays";
            if (stays) extra.erase(extra.begin());
            std::vector<std::string> options = {"--family", "wide"};
            if (!stays) options.insert(options.end(), {"--batch", "--verified-batch"});
            options.insert(options.end(), extra.begin(), extra.end());
            dirs.push_back(std::make_unique<e2e::ScratchDir>("gang_e2e"));
            pagers.push_back(
                std::make_unique<e2e::VirtualPager>(PAGERSIM_PATH, dirs.back()->path(), options));
        }
    }
    // Gives no arguments when there are no cradles. Tests that name their ports by hand use that:
    // they pass `Cradles({})` to program_args() and add their own "--port" pairs.
    std::vector<std::string> port_options() const {
        std::vector<std::string> args;
        for (const auto& p : pagers) args.insert(args.end(), {"--port", p->cradle()});
        return args;
    }

    // Declared before `pagers` so that it is destroyed after them: a simulator is gone before the
    // folder it works in.
    std::vector<std::unique_ptr<e2e::ScratchDir>> dirs;
    std::vector<std::unique_ptr<e2e::VirtualPager>> pagers;
};

class GangE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(work.ok()); }
    std::vector<std::string> program_args(const Cradles& cradles, int count) const {
        // The order matters to the tests, which replace args[1], the file, and args[3], the
        // register, by position. Ports come last, so more options can simply be appended.
        std::vector<std::string> args = {"program",    std::string(GOLDEN_DIR) + "/sample.cfw",
                                         "--register", register_path(),
                                         "--count",    std::to_string(count),
                                         "--step",     "1",
                                         "--json"};
        const std::vector<std::string> ports = cradles.port_options();
        args.insert(args.end(), ports.begin(), ports.end());
        return args;
    }
    // All runs of one test that do not replace args[3] share this register and so see the places
    // taken by the runs before them.
    std::string register_path() const { return work.path() + "/pagers.db"; }
    e2e::ScratchDir work{"gang_e2e_work"};
};

TEST_F(GangE2E, EveryPagerHoldsItsPlaceOfTheBatchWhateverBecomesOfTheOtherCradles) {
    // More places than cradles, so the cradles that stay have to take further pagers after the
    // first.
    constexpr int count = 7;
    // The third cradle's line drops in the middle of its first pager; the
    // fourth goes away once it has programmed a pager.
    Cradles cradles({{}, {}, {"--drop-after", "300"}, {}});
    CommandLine run(program_args(cradles, count), work.path());
    const std::string leaving = cradles.pagers[3]->cradle();
    ASSERT_TRUE(run.wait_for(
        [&](const json& e) {
            // Either result will do here; the point is that this cradle has ended a pager and is
            // between two or at the start of the next when its port goes.
            return e.value("event", "") == "pager_done" && e.value("cradle", "") == leaving;
        },
        90s))
        << run.output();
    cradles.pagers[3]->stop();
    // The other cradles finish the batch, but status 1 tells that not all of it went well.
    EXPECT_EQ(run.finish(), 1) << run.output();

    // Each place of the batch was given to one pager, in order of start.
    std::map<int, json> given;
    // The insertion fails when a number comes a second time, which shows a place given to two
    // cradles.
    for (const json& e : run.events("pager"))
        EXPECT_TRUE(given.emplace(e["pager"].get<int>(), e).second) << e;
    // An assertion that stops the test, because the lookups below throw for a missing number.
    ASSERT_EQ(given.size(), static_cast<std::size_t>(count)) << run.output();
    const json first = given.at(1)["addresses"];
    for (const auto& [n, e] : given) {
        EXPECT_EQ(e["pager"], n);
        // The first pager's addresses are the base, and the step is 1. With 16011 in a slot, pager
        // 3 must have 16013. A slot that holds 0 is not counted up and stays 0 for all pagers.
        for (std::size_t slot = 0; slot < 6; ++slot) {
            const std::int32_t start = first[slot].get<std::int32_t>();
            EXPECT_EQ(e["addresses"][slot].get<std::int32_t>(), start == 0 ? 0 : start + n - 1)
                << "pager " << n << " address " << slot + 1;
        }
    }
    const auto place_of = [&](int n) { return given.at(n)["addresses"][0].get<std::uint32_t>(); };

    // A pager that passed holds its address; one that failed is listed.
    std::multiset<std::uint32_t> passed, failed_listed;
    std::set<int> failed_pagers;
    for (const json& e : run.events("pager_done"))
        if (e["result"] == "programmed") passed.insert(place_of(e["pager"].get<int>()));
    for (const json& e : run.events("failed")) {
        failed_listed.insert(e["address1"].get<std::uint32_t>());
        failed_pagers.insert(e["pager"].get<int>());
    }
    EXPECT_FALSE(failed_listed.empty()) << "the dropped line failed a pager";
    // Passed and failed together make up the batch, so no place was lost when the two cradles
    // dropped out.
    EXPECT_EQ(passed.size() + failed_listed.size(), static_cast<std::size_t>(count)) << run.output();
    std::multiset<std::uint32_t> held;
    for (const auto& pager : cradles.pagers)
        for (const std::uint32_t code : programmed(*pager)) held.insert(code);
    EXPECT_EQ(held, passed) << "the pagers hold exactly the places that passed, each once";
    // A failed place must not turn up on a later pager, even though its own pager did not get it.
    for (const std::uint32_t code : failed_listed) EXPECT_EQ(held.count(code), 0u) << code << " reused";

    // The cradle that went away is out, with its reason; the rest ended well.
    bool left = false;
    for (const json& e : run.events("out")) left = left || e.value("cradle", "") == leaving;
    EXPECT_TRUE(left) << run.output();
    const std::vector<json> summary = run.events("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0]["given_out"], count);
    EXPECT_EQ(summary[0]["of"], count);
    // The editor's own total is checked against the results counted from its single events.
    EXPECT_EQ(summary[0]["programmed"], passed.size());
    EXPECT_EQ(summary[0]["status"], 1);
    EXPECT_EQ(run.events("end").at(0)["status"], 1);
    EXPECT_EQ(e2e::event_schema_problems(run.output(), work.path()), "");

    // One register row per pager of the batch, under one batch id, each
    // with its place; the failed ones recorded as failed.
    std::map<int, json> rows;
    std::set<std::string> batches;
    for (const json& row : register_rows(register_path())) {
        // The register may hold rows for other actions; those have no part in the batch.
        if (row.value("action", "") != "program") continue;
        EXPECT_TRUE(rows.emplace(row["batch_pager"].get<int>(), row).second) << row;
        batches.insert(row["batch_id"].get<std::string>());
    }
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(batches.size(), 1u);
    for (const auto& [n, row] : rows) {
        EXPECT_EQ(row["addresses"][0]["cap_code"].get<std::uint32_t>(), place_of(n)) << "row of pager " << n;
        // Both sides are truth values: a row must say "passed" exactly when its pager had no
        // "failed" event.
        EXPECT_EQ(row["result"] == "passed", failed_pagers.count(n) == 0) << row;
    }
}

TEST_F(GangE2E, ASignalEndsEveryCradleAndGivesEveryPortBack) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        Cradles cradles({{}, {}, {}, {}});
        // A register of its own: the places of the run before are held.
        std::vector<std::string> args = program_args(cradles, 40);
        args[3] = work.path() + "/pagers-" + std::to_string(sig) + ".db";
        CommandLine run(args, work.path());
        // Every cradle busy with a pager.
        std::set<std::string> busy;
        ASSERT_TRUE(run.wait_for(
            [&](const json& e) {
                // The events are gone through again at each wake-up; a set makes the repeats
                // harmless. It reaches 4 once each cradle has reported a step.
                if (e.value("event", "") == "step") busy.insert(e.value("cradle", ""));
                return busy.size() == 4;
            },
            60s))
            << run.output();
        // Listed before the signal: once the editor has ended, its children get another parent and
        // could no longer be found this way.
        const std::vector<pid_t> workers = children_of(run.pid());
        EXPECT_EQ(workers.size(), 4u);
        ::kill(run.pid(), sig);
        // 130 for SIGINT and 143 for SIGTERM. finish() gives -1 for a process the signal itself
        // ended, so this also proves that the editor caught it and left in order.
        EXPECT_EQ(run.finish(), 128 + sig) << run.output();
        // A worker may be reaped a little after the editor has ended, so it gets five seconds to
        // disappear.
        for (const pid_t worker : workers)
            EXPECT_TRUE(e2e::eventually([&] { return process_gone(worker); }, 5s)) << "worker " << worker;
        for (const auto& pager : cradles.pagers) EXPECT_TRUE(port_free(pager->cradle())) << pager->cradle();
        std::set<std::string> reported;
        for (const json& e : run.events("cradle")) reported.insert(e.value("cradle", ""));
        EXPECT_EQ(reported.size(), 4u) << "what each cradle did";
        EXPECT_FALSE(run.events("summary").empty());
        EXPECT_EQ(e2e::event_schema_problems(run.output(), work.path()), "");
    }
}

}  // namespace

namespace {

// A copy of the sample file whose address 1 is `address` (seven digits).
std::string sample_with_address1(const std::string& dir, const std::string& address) {
    std::ifstream in(std::string(GOLDEN_DIR) + "/sample.cfw", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The start of the second line, where the address stands. Exactly seven characters are
    // replaced, so an address of another length would shift or damage what follows it.
    const std::size_t line2 = text.find('\n') + 1;
    text.replace(line2, 7, address);
    const std::string path = dir + "/address1-" + address + ".cfw";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its path is handed to the editor.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(GangE2E, AFirstAddressNoPagerMayHaveEndsTheBatchBeforeItsFirstPager) {
    // A file cannot hold an address outside 8..2097151 (it reads as another):
    // the reserved test codes are what a file can bring.
    for (const char* address : {"2018536", "2018543"})
        for (const int cradle_count : {1, 3}) {
            SCOPED_TRACE(std::string(address) + " on " + std::to_string(cradle_count) + " cradles");
            // One empty list of options for each cradle, which makes ordinary pagers that are
            // exchanged after each one.
            std::vector<std::vector<std::string>> faults(static_cast<std::size_t>(cradle_count));
            Cradles cradles(faults);
            std::vector<std::string> args = program_args(cradles, 3);
            args[1] = sample_with_address1(work.path(), address);
            args.push_back("--yes");
            CommandLine run(args, work.path());
            EXPECT_EQ(run.finish(), 1) << run.output();
            // One cradle reports the stop as a plain sentence, several as a field of the summary,
            // so the two are checked in different ways.
            if (cradle_count == 1) {
                EXPECT_NE(run.output().find("before pager 1: address 1 would become " + std::string(address)),
                          std::string::npos)
                    << run.output();
            } else {
                const std::vector<json> summary = run.events("summary");
                ASSERT_EQ(summary.size(), 1u) << run.output();
                EXPECT_TRUE(summary[0].value("stopped_before_unusable", false)) << run.output();
                // The default -1 makes a missing field fail instead of passing as 0.
                EXPECT_EQ(summary[0].value("given_out", -1), 0) << run.output();
            }
            EXPECT_TRUE(run.events("pager").empty()) << run.output();
            for (const auto& pager : cradles.pagers) {
                const json state = pager->state();
                EXPECT_TRUE(!state.contains("programmed") || state.at("programmed").empty()) << state.dump();
            }
        }
}

TEST_F(GangE2E, OnePortGivenTwiceIsAUsageError) {
    Cradles cradles({{}, {}});
    const std::string port = cradles.pagers[0]->cradle();
    // Resolves links, so the second list below names one port twice under what may be two
    // different names, with another port between them. Comparing the given texts would not be
    // enough there.
    const std::string device = std::filesystem::canonical(port).string();
    for (const std::vector<std::string>& ports :
         {std::vector<std::string>{port, port}, {port, cradles.pagers[1]->cradle(), device}}) {
        // No cradles, hence no "--port" from program_args(): the list under test is the whole set
        // of ports.
        std::vector<std::string> args = program_args(Cradles({}), 2);
        for (const std::string& p : ports) args.insert(args.end(), {"--port", p});
        CommandLine run(args, work.path());
        EXPECT_EQ(run.finish(), 2) << run.output();
        // Status 2 could come from another slip in the arguments, so the message is checked as
        // well.
        EXPECT_NE(run.output().find("same port"), std::string::npos) << run.output();
        EXPECT_TRUE(run.events("pager").empty()) << run.output();
    }
}

}  // namespace

namespace {

// A cradle with no pager in it: a pseudo-terminal nothing answers on.
class EmptyCradle {
public:
    EmptyCradle() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The other side of the pseudo-terminal can be opened only after grantpt and unlockpt.
        // ptsname returns a shared buffer that the next call overwrites, so the name is copied at
        // once. If a step fails, the path stays empty.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) path_ = ::ptsname(master_);
    }
    ~EmptyCradle() {
        // The master must stay open as long as the port is in use; closing it hangs up the other
        // side.
        if (master_ >= 0) ::close(master_);
    }
    // A copy would close the same descriptor a second time.
    EmptyCradle(const EmptyCradle&) = delete;
    EmptyCradle& operator=(const EmptyCradle&) = delete;
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

TEST_F(GangE2E, WaitBoundsTheWaitForEachCradlesFirstPager) {
    // No pager in any cradle: status 5 once the wait is over.
    {
        const EmptyCradle a, b;
        ASSERT_FALSE(a.path().empty());
        std::vector<std::string> args = program_args(Cradles({}), 2);
        // Two seconds is the bound under test: without it, the run would have nothing to end it.
        args.insert(args.end(), {"--wait", "2", "--port", a.path(), "--port", b.path()});
        CommandLine run(args, work.path());
        EXPECT_EQ(run.finish(), 5) << run.output();
        EXPECT_EQ(run.events("out").size(), 2u) << run.output();
        EXPECT_EQ(e2e::event_schema_problems(run.output(), work.path()), "");
        EXPECT_TRUE(run.events("pager").empty()) << run.output();
    }
    // One empty cradle leaves the batch; the other programs every pager.
    {
        const EmptyCradle empty;
        // The parentheses make this one cradle with no options of its own.
        Cradles cradles(std::vector<std::vector<std::string>>(1));
        std::vector<std::string> args = program_args(cradles, 2);
        args.insert(args.end(), {"--wait", "2", "--port", empty.path()});
        CommandLine run(args, work.path());
        // The cradle that left had been given no place, so the batch is complete and the status is
        // 0.
        EXPECT_EQ(run.finish(), 0) << run.output();
        const std::vector<json> out = run.events("out");
        ASSERT_EQ(out.size(), 1u) << run.output();
        EXPECT_EQ(out[0].value("cradle", ""), empty.path());
        EXPECT_NE(out[0].value("reason", "").find("no pager answered within 2 seconds"), std::string::npos)
            << out[0];
        EXPECT_EQ(programmed(*cradles.pagers[0]).size(), 2u);
    }
}

}  // namespace

namespace {

// The register's refusals have one status on one cradle and on several:
// 9 when every place is held by the pagers of an earlier run, 8 when the
// register cannot be written, with the register's own reason.
TEST_F(GangE2E, TheRegistersRefusalsEndTheBatchWithTheStatusOfOneCradle) {
    {
        // Fills both places in the register that the next runs share. The cradles end with this
        // block, but the register stays.
        Cradles first(std::vector<std::vector<std::string>>(1));
        std::vector<std::string> args = program_args(first, 2);
        args.push_back("--yes");
        CommandLine run(args, work.path());
        ASSERT_EQ(run.finish(), 0) << run.output();
    }
    for (const int cradle_count : {1, 3}) {
        SCOPED_TRACE(std::to_string(cradle_count) + " cradles, the batch again");
        Cradles cradles(std::vector<std::vector<std::string>>(static_cast<std::size_t>(cradle_count)));
        // The same file, count and register as above, so the batch asks for the two places that
        // are already held.
        std::vector<std::string> args = program_args(cradles, 2);
        args.push_back("--yes");
        CommandLine run(args, work.path());
        EXPECT_EQ(run.finish(), 9) << run.output();
        for (const auto& pager : cradles.pagers) EXPECT_TRUE(programmed(*pager).empty());
    }
    // A folder where the register file should be. Taking away permissions would not stop a test
    // run as root; this does.
    const std::string not_a_file = work.path() + "/a-folder";
    ASSERT_EQ(::mkdir(not_a_file.c_str(), 0700), 0);
    for (const int cradle_count : {1, 3}) {
        SCOPED_TRACE(std::to_string(cradle_count) + " cradles, a register that cannot be written");
        Cradles cradles(std::vector<std::vector<std::string>>(static_cast<std::size_t>(cradle_count)));
        std::vector<std::string> args = program_args(cradles, 2);
        args[3] = not_a_file;
        args.push_back("--yes");
        CommandLine run(args, work.path());
        EXPECT_EQ(run.finish(), 8) << run.output();
        for (const auto& pager : cradles.pagers) EXPECT_TRUE(programmed(*pager).empty());
        // With several cradles the reason is looked for in the events; one cradle is checked by
        // its status alone.
        if (cradle_count > 1) {
            bool reason = false;
            for (const json& e : run.events("pager_done"))
                reason = reason || e.value("reason", "").find("not recorded: ") != std::string::npos;
            EXPECT_TRUE(reason) << "the register's own reason\n" << run.output();
        }
    }
}

}  // namespace

// A pager whose write password the batch has just changed is still in its
// cradle while the other cradle finishes the batch, and both stay in when
// it is complete: no cradle answers either with the group password, so no
// password attempt of theirs is used.
TEST_F(GangE2E, NoPasswordGoesToAPagerThatWasNotGivenAPlace) {
    std::ofstream(work.path() + "/group.txt") << "WXYZ\n";
    // The first pager already has the group password and stays in its cradle. The second cradle
    // gets a new pager after each one and has to do the rest of the batch.
    Cradles cradles({{"--stays", "--password", "WXYZ"}, {}});
    std::vector<std::string> args = program_args(cradles, 4);
    args.insert(args.end(), {"--yes", "--group-password-file", work.path() + "/group.txt"});
    CommandLine run(args, work.path());
    ASSERT_EQ(run.finish(), 0) << run.output();
    const std::string stays = cradles.pagers[0]->cradle();
    int done_in_stays = 0;
    for (const json& e : run.events("pager_done")) done_in_stays += e.value("cradle", "") == stays ? 1 : 0;
    // One of the four places went to the pager that stays; as the run ended with 0, the other
    // cradle did the remaining three.
    EXPECT_EQ(done_in_stays, 1) << run.output();
    for (const auto& pager : cradles.pagers) {
        const json state = pager->state();
        ASSERT_TRUE(state.is_object()) << pager->cradle();
        // Both defaults are the failing value, so a field missing from the state cannot pass: -1
        // here, and true for the lock below.
        EXPECT_EQ(state["pager"].value("wrong_password_attempts", -1), 0) << state["pager"].dump();
        EXPECT_FALSE(state["pager"].value("locked_for_good", true)) << pager->cradle();
    }
}

namespace {

// The last pager programmed on the cradle, as its system data.
json last_system_data(const e2e::VirtualPager& pager) {
    const json state = pager.state_when([](const json& j) { return j.contains("programmed"); });
    // The empty braces give a null value, which callers tell from real data with is_null().
    if (!state.is_object() || !state.contains("programmed") || state.at("programmed").empty()) return {};
    return state.at("programmed").back().at("system_data");
}

// Each cradle's pager gets the file encoded for the model it reports; a
// --model the pagers contradict is refused before anything is written.
TEST_F(GangE2E, EachCradleEncodesTheFileForItsOwnPager) {
    const std::vector<std::vector<std::string>> model_100(2, {"--model", "100"});
    json wanted;
    {
        Cradles alone(std::vector<std::vector<std::string>>(1, {"--model", "100"}));
        std::vector<std::string> args = program_args(alone, 1);
        // A register of its own leaves the first place free in the shared one, so the next run
        // programs the same address and the two results can be compared byte for byte.
        args[3] = work.path() + "/alone.db";
        args.insert(args.end(), {"--model", "100"});
        CommandLine run(args, work.path());
        ASSERT_EQ(run.finish(), 0) << run.output();
        wanted = last_system_data(*alone.pagers[0]);
        ASSERT_FALSE(wanted.is_null());
    }
    {
        Cradles cradles(model_100);
        // No "--model" here: the editor has to take the model from what the pagers report.
        CommandLine run(program_args(cradles, 1), work.path());
        EXPECT_EQ(run.finish(), 0) << run.output();
        std::vector<json> held;
        // One place and two cradles: which cradle gets it is not fixed, so the data is taken from
        // whichever holds some.
        for (const auto& pager : cradles.pagers)
            if (json data = last_system_data(*pager); !data.is_null()) held.push_back(data);
        ASSERT_EQ(held.size(), 1u) << run.output();
        EXPECT_EQ(held[0], wanted) << "encoded as model 100";
        EXPECT_EQ(e2e::event_schema_problems(run.output(), work.path()), "");
    }
    {
        Cradles cradles(model_100);
        std::vector<std::string> args = program_args(cradles, 2);
        args[3] = work.path() + "/refused.db";
        args.insert(args.end(), {"--model", "97"});
        CommandLine run(args, work.path());
        EXPECT_EQ(run.finish(), 10) << run.output();
        // A refusal that came after a write would show up here.
        for (const auto& pager : cradles.pagers) EXPECT_TRUE(programmed(*pager).empty());
        const std::vector<json> out = run.events("out");
        ASSERT_EQ(out.size(), 2u) << run.output();
        EXPECT_NE(out[0].value("reason", "").find("model 100, not model 97"), std::string::npos) << out[0];
        EXPECT_EQ(e2e::event_schema_problems(run.output(), work.path()), "");
    }
}

}  // namespace
