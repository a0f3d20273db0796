// The one entry of a pager, against the stand-in link: what the handshake
// gave, whether the pager was answered and with what.
#include "fake_link.h"

#include "image/pager_image.h"
#include "link/serial_line.h"
#include "workflow/pager_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The steps the entry reported, as "name rc".
class StepLog : public StepObserver {
public:
    // The third argument is dropped, so the log compares step names and return codes alone, for
    // example "password -4".
    void step_result(Step step, int rc, int) override {
        events.push_back(step_name(step) + (" " + std::to_string(rc)));
    }
    std::vector<std::string> events;
};

TEST(PagerEntry, AnswersThePasswordOnlyWhenThePagerAsks) {
    constexpr int NAK = 0x15;
    struct Case {
        const char* what;
        int entry;                            // what the handshake gives
        std::optional<int> reply;             // the pager's reply to the password frame
        std::optional<std::string> password;  // what the caller has to answer with
        int result;
        bool asked, no_password;
        std::vector<std::string> events;
    };
    // The two failing locked cases end with the same result, link_invalid_password. They differ in
    // no_password and in the log: a refused password leaves a "password -4" event, while having
    // nothing to answer with leaves none.
    const Case cases[] = {
        {"ready", link_passed, std::nullopt, "GRP1", link_passed, false, false, {"entry 1"}},
        {"locked, accepted", link_locked, ACK, "GRP1", link_passed, true, false, {"entry 2", "password 1"}},
        {"locked, refused",
         link_locked,
         NAK,
         "GRP1",
         link_invalid_password,
         true,
         false,
         {"entry 2", "password -4"}},
        {"locked, nothing to answer",
         link_locked,
         std::nullopt,
         std::nullopt,
         link_invalid_password,
         true,
         true,
         {"entry 2"}},
        {"wrong pager", link_wrong_pager, std::nullopt, "GRP1", link_wrong_pager, false, false, {"entry -3"}},
    };
    for (const Case& c : cases) {
        // The link script and the pager image are global, so both are reset per case; otherwise
        // calls counted in one case would show up in the next.
        fake_link::reset();
        reset_pager_image();
        fake_link::line().entry_results = {c.entry};
        if (c.reply) fake_link::line().password_replies = {*c.reply};
        int asked = 0;
        // The password is supplied by a callback that counts its calls, which lets the test see
        // that a pager that is not locked causes no lookup.
        const PasswordAnswer answer{PasswordUse::group, [&] {
                                        ++asked;
                                        return c.password;
                                    }};
        StepLog log;
        const EnteredPager entered = enter_pager(answer, log);
        EXPECT_EQ(entered.result, c.result) << c.what;
        EXPECT_EQ(entered.asked_password, c.asked) << c.what;
        EXPECT_EQ(entered.no_password, c.no_password) << c.what;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.what << ": the password is looked for only when asked";
        EXPECT_EQ(fake_link::count("tpasst"), c.asked && !c.no_password ? 1 : 0) << c.what;
        EXPECT_EQ(log.events, c.events) << c.what;
        // The password tried is reported even when the pager refused it: the NAK case still
        // expects "GRP1".
        EXPECT_EQ(entered.password, c.asked && c.password ? *c.password : "") << c.what;
    }
}

TEST(PagerEntry, AKnownAnswerGoesOutAsGiven) {
    fake_link::reset();
    reset_pager_image();
    fake_link::line().entry_results = {link_locked};
    const EnteredPager entered = enter_pager(answer_with("AB", PasswordUse::group), silent_observer());
    EXPECT_EQ(entered.result, link_passed);
    EXPECT_EQ(entered.password, "AB");
    ASSERT_EQ(fake_link::line().sent_passwords.size(), 1u);
    EXPECT_EQ(fake_link::line().sent_passwords[0][0], 'A');
    EXPECT_EQ(fake_link::line().sent_passwords[0][1], 'B');
}

}  // namespace
