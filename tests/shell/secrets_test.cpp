// Passwords never show: not on the screen while they are typed or afterwards
// (masked fields, boxes), and not in the protocol trace, where the bytes of
// a password go out as '*'. The whole editor runs headless against the
// virtual pager: the supervisor password opens page 15, a new pager password
// is set there, a locked pager is programmed with its group password and then
// read back with the new one (once mistyped first).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "monkey_fixture.h"
#include "shell/edit_session.h"
#include "support/fake_time.h"
#include "support/scripted_keys.h"

namespace {

constexpr char supervisor[] = "Qx7Kp2Lm9Z";  // ten characters, as the settings hold it
constexpr char group_password[] = "W7QZ";
constexpr char new_password[] = "N3WP";
constexpr char mistyped_password[] = "ABCD";

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keys typed one after the other as the program asks for them (never typed
// ahead, so the entry handshake is not cut short); the screen is kept at
// every key read.
class TypedKeys : public kbd::KeySource {
public:
    TypedKeys& type(std::string_view text) {
        for (char c : text) bytes_.push_back(static_cast<unsigned char>(c));
        return *this;
    }
    TypedKeys& key(int code) {
        bytes_.push_back(code);
        return *this;
    }
    TypedKeys& ext(int scan) {
        bytes_.insert(bytes_.end(), {0, scan});
        return *this;
    }
    int read_byte() override {
        std::string text;
        for (int i = 0; i < con::screen_width * con::screen_height; ++i) {
            if (i % con::screen_width == 0) text += '\n';
            text += static_cast<char>(con::cells()[i].ch);
        }
        screens.push_back(text);
        if (bytes_.empty()) throw kbd::ScriptedKeys::ScriptExhausted();
        const int b = bytes_.front();
        bytes_.pop_front();
        return b;
    }
    bool key_waiting() override { return false; }
    std::size_t pending() const { return bytes_.size(); }

    std::vector<std::string> screens;

private:
    std::deque<int> bytes_;
};

// The bytes the trace shows as sent, in order ('*' for a hidden one).
std::string sent_in_trace(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, sent;
    while (std::getline(in, line)) {
        const auto arrow = line.find("  -> ");  // behind the time stamp
        if (line.empty() || line[0] == '#' || arrow == std::string::npos) continue;
        const std::string field = line.substr(arrow + 5, 2);
        if (field == "**") {
            sent += '*';
        } else {
            sent += static_cast<char>(std::stoi(field, nullptr, 16));
        }
    }
    return sent;
}

class SecretsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        start_editor_state(this_family().models.front(), 0);
        std::memcpy(superpsw, supervisor, sizeof supervisor);
        engine_.memory.password = group_password;
        link_use_line(&line_);
        tim::set_time_source(&clock_);
        kbd::set_key_source(&keys_);
        ASSERT_TRUE(trace_open(scratch_.trace_path()));
    }
    std::string trace_text() const {
        std::ifstream in(scratch_.trace_path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void run_editor_to_the_end() {
        try {
            editpager();
        } catch (const kbd::ScriptedKeys::ScriptExhausted&) {
            ADD_FAILURE() << "the editor wanted more keys; last screen:" << keys_.screens.back();
        }
        EXPECT_EQ(keys_.pending(), 0U) << "keys left over; last screen:" << keys_.screens.back();
    }

    // The supervisor password opens page 15's question; the new pager
    // password is typed twice. Starts and ends on page 15's question.
    void set_new_password_on_page_15() {
        keys_.key(kbd::ENTER);            // the notice the session opens with
        keys_.ext(kbd::PGDN);             // page 1 -> 15
        keys_.type(" ").key(kbd::ENTER);  // "yes", change the write password
        // Every password here fills its field, which ends the field.
        keys_.type(supervisor);
        keys_.type(lower(new_password));
        keys_.type(lower(new_password));
    }
    // F4 programs one pager, locked with the group password.
    void program_one_pager() {
        keys_.ext(kbd::F4).type("y");  // caution 3
        keys_.key(kbd::ENTER);         // caution 6
        keys_.key(kbd::ENTER);         // number of pagers: 1
        keys_.type(lower(group_password));
        keys_.type(lower(group_password));
        keys_.type("Y");        // everything correct
        keys_.key(kbd::ENTER);  // any key: program pager 1
        keys_.key(kbd::ENTER);  // press any key to continue
    }
    // F3 reads the pager, answering its password question with `password`.
    void read_pager(const std::string& password, bool accepted) {
        keys_.ext(kbd::F3).type("y");  // caution 2 or 3
        keys_.key(kbd::ENTER);         // caution 6
        keys_.type(lower(password));
        if (!accepted) keys_.key(kbd::ENTER);  // the error box
        keys_.key(kbd::ENTER);                 // press any key to continue
    }

    ScratchWorkingDir scratch_{"secrets"};
    sim::PagerEngine engine_{pager_family(), this_family().models[0].model_byte, link_mask()};
    PagerLine line_{engine_, 200};
    tim::FakeTime clock_;
    TypedKeys keys_;
};

TEST_F(SecretsTest, PasswordsNeitherShownNorTraced) {
    set_new_password_on_page_15();
    keys_.ext(kbd::PGUP);  // page 15 -> 1
    program_one_pager();
    read_pager(mistyped_password, false);
    read_pager(new_password, true);
    keys_.key(kbd::ESC).type("y");
    run_editor_to_the_end();
    if (std::getenv("SECRETS_DUMP") != nullptr)
        for (const std::string& screen : keys_.screens) std::printf("%s\n", screen.c_str());

    // The dialogues really ran: the pager took the new password, and the
    // second read was let in with it.
    EXPECT_EQ(engine_.memory.password, new_password);
    EXPECT_TRUE(std::any_of(engine_.received.begin(), engine_.received.end(),
                            [](const std::string& r) { return r.find("H") != std::string::npos; }));

    const std::string secrets[] = {supervisor, group_password, new_password, mistyped_password};
    bool masked_field_seen = false;
    for (std::size_t i = 0; i < keys_.screens.size(); ++i) {
        const std::string shown = lower(keys_.screens[i]);
        for (const std::string& secret : secrets)
            EXPECT_EQ(shown.find(lower(secret)), std::string::npos)
                << "\"" << secret << "\" on the screen at key read " << i << ":" << keys_.screens[i];
        masked_field_seen = masked_field_seen || shown.find("****") != std::string::npos;
    }
    EXPECT_TRUE(masked_field_seen);

    const std::string trace = trace_text();
    const std::string sent = sent_in_trace(trace);
    for (const std::string& secret : secrets) {
        EXPECT_EQ(lower(trace).find(lower(secret)), std::string::npos) << secret;
        EXPECT_EQ(lower(sent).find(lower(secret)), std::string::npos) << secret;
    }
    // Group password, the new one twice, both reads: four hidden bytes each,
    // framed by STX and ETX.
    EXPECT_GE(std::count(sent.begin(), sent.end(), '*'), 5 * 4);
    EXPECT_NE(sent.find("\x02****\x03"), std::string::npos);
}

}  // namespace
