// The form pages as text: the values and labels the view gives are the ones
// the pages draw, and every field has a label of its own.
#include <cstring>
#include <set>
#include <string>

#include "fields_fixture.h"
#include "forms/page_view.h"
#include "forms/screen_layout.h"
#include "image/addresses.h"
#include "image/defaults.h"
#include "image/options.h"
#include "image/texts.h"

namespace {

using PageView = FieldsTest;

// An image whose values are not all blanks or first labels.
void varied_image() {
    factory_defaults();
    adrs1(1000);
    adrs2(2000000);
    adrs4(123456, 3);
    // Seventeen bytes are the 16 characters of the text, padded with blanks, and the terminating
    // zero.
    std::memcpy(tei03.data(), "Call the office ", 17);
    tei1();
    std::memcpy(pwr01.data(), "Hello World     ", 17);
    pwrwrd();
}

TEST_F(PageView, GivesTheValuesAndLabelsThePagesDraw) {
    varied_image();
    // Page 15 is not part of this comparison; its password field is checked through shown_fields
    // in the next test.
    for (int page = 1; page <= 14; ++page) {
        SCOPED_TRACE(page);
        // With the record emptied, index 0 is the screen as it stood at this page's first key
        // read, before PgUp ended the run.
        recorder.seen.clear();
        screen(page);
        keys.ext(kbd::PGUP);
        run(page);
        ASSERT_GE(reads(), 1u);
        const page_contents shown = shown_page(page);
        EXPECT_FALSE(shown.values.empty());
        for (const shown_value& v : shown.values) {
            if (edited_at(0, v.x, v.y)) continue;  // the field in entry may show its entry instead
            EXPECT_EQ(seen_form(0, v.x, v.y, static_cast<int>(v.text.size())), v.text) << v.x << "," << v.y;
        }
        for (const shown_label& l : shown.labels) {
            // A label can have one or two lines and either may be empty. An empty one has nothing
            // to compare, and the second line stands one row below the first.
            if (!l.first.empty()) {
                EXPECT_EQ(seen_form(0, l.x, l.y, static_cast<int>(l.first.size())), l.first);
            }
            if (!l.second.empty()) {
                EXPECT_EQ(seen_form(0, l.x, l.y + 1, static_cast<int>(l.second.size())), l.second);
            }
        }
    }
}

TEST_F(PageView, EveryFieldHasALabelOfItsOwnOnItsPage) {
    varied_image();
    const std::vector<ShownField> fields = shown_fields();
    std::set<std::pair<int, std::string>> seen;
    // insert reports false in second when the pair is already there. The page is part of the key,
    // so the same label may appear on two pages but not twice on one.
    for (const ShownField& f : fields) {
        EXPECT_GE(f.page, 1);
        EXPECT_LE(f.page, form_page_count);
        EXPECT_FALSE(f.label.empty()) << f.page << " " << f.value;
        EXPECT_TRUE(seen.insert({f.page, f.label}).second) << f.page << " " << f.label;
        EXPECT_NE(std::string(page_title(f.page)), "");
    }
    const auto value_of = [&](int page, const std::string& label) {
        for (const ShownField& f : fields)
            if (f.page == page && f.label == label) return f.value;
        // A missing label gives this text and not an empty string, otherwise the check for the
        // empty NEW PAGER PASSWORD would pass even if the field were gone.
        return std::string("(no such field)");
    };
    // Values come back as displayed, not as stored: 1000 is filled up to seven digits, subaddress
    // 3 reads D, and the trailing blanks of the two texts are dropped.
    EXPECT_EQ(value_of(1, "ADDRESS 1"), "0001000");
    EXPECT_EQ(value_of(1, "ADDRESS 4 SUBADDRESS"), "D");
    EXPECT_EQ(value_of(5, "CHANGE POWER ON MESSAGE FROM MENU"), "on");
    EXPECT_EQ(value_of(5, "POWER ON MESSAGE"), "Hello World");
    EXPECT_EQ(value_of(7, "PRESET MESSAGE 02"), "Call the office");
    EXPECT_EQ(value_of(12, "\"INF\" PREFIX ON MAIL DROP CALLS"), "no");
    // rfind with position 0 can match only at the start, so this accepts whichever primary option
    // is set.
    EXPECT_EQ(value_of(4, "PRIMARY (\xF9\xF9) POSITION OPTION ALERT").rfind("Primary ", 0), 0u);
    EXPECT_EQ(value_of(15, "NEW PAGER PASSWORD"), "");
    std::memcpy(pagerpsw.data(), "AB12", 5);
    // The fields are collected again because the earlier list holds the values from before the
    // password was copied in. The password shows as one star for each character, and it is the
    // last field.
    EXPECT_EQ(shown_fields().back().value, "****");
}

}  // namespace
