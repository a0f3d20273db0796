// The link routines the dialogue calls, answered from fake_link::line().
#include "fake_link.h"

#include "image/addresses.h"
#include "image/pager_image.h"
#include "link/clock_record.h"
#include "link/entry.h"
#include "link/read_protocol.h"
#include "link/serial_line.h"
#include "link/write_protocol.h"
#include "platform/keyboard.h"

#include <algorithm>

namespace fake_link {

// The one Line shared by the tests and the routines below. It is built on first use and handed out
// by reference, so a script set through line() is what the next routine reads.
Line& line() {
    static Line the_line;
    return the_line;
}

// Replaces the whole Line, dropping scripts, effects and logs together, so a test calls this
// before it sets its script.
void reset() { line() = Line{}; }

int count(const std::string& routine) {
    const auto& calls = line().calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), routine));
}

}  // namespace fake_link

namespace {

// The effect runs before the result is looked up, so it can also set the result of the very call
// it belongs to. It runs whether that result is a pass or a failure.
LinkResult answer(const char* routine) {
    auto& l = fake_link::line();
    l.calls.emplace_back(routine);
    if (const auto effect = l.effects.find(routine); effect != l.effects.end()) effect->second();
    const auto it = l.results.find(routine);
    return it == l.results.end() ? link_passed : static_cast<LinkResult>(it->second);
}

int reply_after_password() {
    auto& l = fake_link::line();
    if (l.password_replies.empty()) return ACK;
    const int reply = l.password_replies.front();
    l.password_replies.pop_front();
    return reply;
}

// Set by tpasst() and cleared by the next auxin(), so one password frame brings one reply byte;
// without a frame outstanding auxin() gives 0.
bool awaiting_password_reply = false;

}  // namespace

int open_port() {
    fake_link::line().calls.emplace_back("open_port");
    return fake_link::line().port_status;
}
void close_port() { fake_link::line().calls.emplace_back("close_port"); }

const std::string& link_port_path() {
    static const std::string path = "/dev/fake-cradle";
    return path;
}

LinkResult entry() {
    auto& l = fake_link::line();
    // The hook runs first, so it can still change the script or make a key wait for this same
    // call.
    if (l.during_entry) l.during_entry();
    // An entry broken off by a key is logged under another name and takes nothing from
    // entry_results: count("entry") leaves it out and the next entry gets the scripted result.
    if (l.entry_stops_on_key && kbd::kbhit()) {
        l.calls.emplace_back("entry-key");
        return link_not_acknowledged;
    }
    l.calls.emplace_back("entry");
    if (l.entry_results.empty()) return link_passed;
    const int rc = l.entry_results.front();
    l.entry_results.pop_front();
    return static_cast<LinkResult>(rc);
}

LinkResult tpasst() {
    auto& l = fake_link::line();
    l.calls.emplace_back("tpasst");
    // The four bytes are copied at this moment, so a later change to tlp1 does not alter the log.
    l.sent_passwords.push_back({tlp1[0], tlp1[1], tlp1[2], tlp1[3]});
    awaiting_password_reply = true;
    return link_passed;
}

int auxin() {
    if (!awaiting_password_reply) return 0;
    awaiting_password_reply = false;
    return reply_after_password();
}

// Logs its password in the same list as tpasst(), but the verdict is its own scripted result and
// no reply byte is left for auxin().
LinkResult tpaswt() {
    auto& l = fake_link::line();
    l.sent_passwords.push_back({tlp1[0], tlp1[1], tlp1[2], tlp1[3]});
    return answer("tpaswt");
}

LinkResult sysfwt() {
    // The addresses are taken before answer() runs an effect, so the log has what was in the image
    // when the routine was called.
    fake_link::line().programmed_addresses.push_back(
        {radrs1(), radrs2(), radrs3(), radrs4(), radrs5(), radrs6()});
    return answer("sysfwt");
}
// The stand-in pager keeps the image as it is, so nothing needs fixing.
void fix_system_entries() {}
LinkResult frwrwt() { return answer("frwrwt"); }
LinkResult frwrwt2() { return answer("frwrwt2"); }
LinkResult datwt() { return answer("datwt"); }

namespace {
int clock_part(int index, int value, int low, int high) {
    auto& clock = fake_link::line().clock;
    // A new row starts when this part of the last one is already filled. Calls with 3, 14 and 5
    // for the three parts make one row {3, 14, 5}; the next weekday opens another.
    if (clock.empty() || clock.back()[index] != -1) clock.push_back({-1, -1, -1});
    clock.back()[index] = value;
    // An accepted value comes back plus one, so hour 23 gives 24, while hour 24 gives -1. The
    // refused value is logged all the same.
    return value < low || value > high ? -1 : value + 1;
}
}  // namespace

int datsty(int d) { return clock_part(0, d, 0, 6); }
int datstj(int d) { return clock_part(1, d, 0, 23); }
int datstf(int d) { return clock_part(2, d, 0, 59); }

// The read routines change nothing in the image by themselves; a test that needs data read back
// gives the routine an effect.
LinkResult sysfrd1() { return answer("sysfrd1"); }
LinkResult sysfrd2() { return answer("sysfrd2"); }
LinkResult sysfrd3() { return answer("sysfrd3"); }
LinkResult sysfrd4() { return answer("sysfrd4"); }
LinkResult sysfrd5() { return answer("sysfrd5"); }
LinkResult teird1() { return answer("teird1"); }
LinkResult teird2() { return answer("teird2"); }
LinkResult teird3() { return answer("teird3"); }
LinkResult teird4() { return answer("teird4"); }
LinkResult teird5() { return answer("teird5"); }
LinkResult teird6() { return answer("teird6"); }
LinkResult teird7() { return answer("teird7"); }
LinkResult teird8() { return answer("teird8"); }
LinkResult teird9() { return answer("teird9"); }
LinkResult teird10() { return answer("teird10"); }
LinkResult teird11() { return answer("teird11"); }
LinkResult teird12() { return answer("teird12"); }
void trace_note(const std::string&) {}
