// Page 4: which fields the primary and secondary options show, how the page
// skips the hidden ones, and the interlocks seen from the page.
#include <algorithm>
#include <string>

#include "fields_fixture.h"
#include "image/options.h"

namespace {

class AlertPage : public FieldsTest {
protected:
    // Auto resets off first, so that only the options turn them on.
    void choose(int p, int s) {
        arn(2);
        arm(2);
        set_nordn(primary_argument(p));
        set_nordm(s);
    }
    // The label cells of dependent field f (2..7) hold text.
    static bool label_drawn(int f) {
        struct Span {
            int x, y, len;
        };
        static const Span spans[] = {{2, 5, 22},  {40, 5, 24}, {2, 8, 22},
                                     {40, 8, 24}, {2, 10, 22}, {40, 11, 20}};
        const Span& sp = spans[f - 2];
        return form_text(sp.x, sp.y, sp.len) != std::string(static_cast<std::size_t>(sp.len), ' ');
    }
};

constexpr int SPACE = ' ';

TEST_F(AlertPage, OptionsDecideTheDependentFields) {
    struct Case {
        int p, s;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {1, 1, {2, 3, 7}}, {2, 2, {6, 7}},       {3, 7, {2, 4, 6}},
        {4, 8, {4, 5, 6}}, {1, 9, {2, 5, 6, 7}}, {1, 11, {2, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("primary " + std::to_string(c.p) + " secondary " + std::to_string(c.s));
        choose(c.p, c.s);
        keys.ext(kbd::PGUP);
        ASSERT_EQ(run(4), kbd::PGUP);
        EXPECT_EQ(form_text(25, 2, 9), primary[c.p - 1]);
        EXPECT_EQ(form_text(64, 2, 12), secondary[c.s - 1]);
        for (int f = 2; f <= 7; ++f) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), f) != c.shown.end();
            EXPECT_EQ(label_drawn(f), expected) << "field " << f;
        }
    }
}

TEST_F(AlertPage, EnterVisitsOnlyTheShownFields) {
    choose(1, 7);
    arn(1);
    keys.key(kbd::ENTER).key(kbd::ENTER).key(kbd::ENTER).key(kbd::ENTER);
    EXPECT_EQ(run(4), kbd::PGUP);
    ASSERT_EQ(reads(), 4u);
    EXPECT_TRUE(edited_at(0, 25, 2));
    EXPECT_TRUE(edited_at(1, 64, 2));
    EXPECT_TRUE(edited_at(2, 25, 5));
    EXPECT_TRUE(edited_at(3, 25, 10));
}

TEST_F(AlertPage, DownPassesOverHiddenFields) {
    choose(1, 1);  // no auto reset time: Down from field 2 reaches field 7
    keys.ext(kbd::DOWN).ext(kbd::DOWN).key(kbd::ESC);
    EXPECT_EQ(run(4), kbd::ESC);
    EXPECT_TRUE(edited_at(reads() - 1, 62, 11));

    choose(2, 7);  // Down from field 0 lands on the auto reset time
    keys.ext(kbd::DOWN).key(kbd::ESC);
    EXPECT_EQ(run(4), kbd::ESC);
    EXPECT_TRUE(edited_at(reads() - 1, 25, 10));
}

TEST_F(AlertPage, ANewOptionShowsItsFieldsAtOnce) {
    choose(1, 1);
    keys.key(SPACE).key(SPACE).key(kbd::ENTER).key(kbd::ESC);  // Primary 3
    EXPECT_EQ(run(4), kbd::ESC);
    EXPECT_EQ(rd_wrt, 1);
    EXPECT_EQ(seen_form(reads() - 1, 2, 8, 22), "      ESCALATION TIME:");
    EXPECT_NE(seen_form(reads() - 1, 25, 8, 13), "Set to Off   ");
    EXPECT_EQ(seen_form(reads() - 1, 25, 2, 9), "Primary 3");
}

TEST_F(AlertPage, ARefusedSettingShowsError15AndTheKeptValue) {
    choose(1, 9);
    memalt(prompt_time_argument(3));  // 2 minutes
    keys.ext(kbd::DOWN)
        .ext(kbd::RIGHT)  // field 2, then over 3 and 4 to 5
        .key(SPACE)
        .key(SPACE)
        .key(kbd::ENTER)  // off: refused
        .key(kbd::ENTER)  // the box
        .ext(kbd::PGUP);
    EXPECT_EQ(run(4), kbd::PGUP);
    EXPECT_TRUE(ever_shown("Can Not Change This Field"));
    EXPECT_FALSE(ever_shown("ABNORMAL ERROR OCCURED ON TOGGLE FIELD!"));
    EXPECT_EQ(rmemalt(), 3);
    EXPECT_EQ(seen_form(reads() - 1, 64, 8, 9), "2 Minutes");
}

}  // namespace
