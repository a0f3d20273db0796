// The option label tables: every label of a table has the table's width, so
// that a toggle printing one label over another leaves nothing behind.
#include <cstring>

#include <gtest/gtest.h>

#include "forms/option_labels.h"

namespace {

// Shorter labels are padded with spaces to reach the width: "Set to Off   " is 10 characters plus
// 3 spaces, the 13 expected of escstep.
TEST(OptionLabels, LabelsOfATableShareOneWidth) {
    struct Table {
        const char* name;
        LabelTable labels;
        int count;
        std::size_t width;
    };
    // Counts and widths are written out here and not taken from the tables, so a lost label or a
    // changed width is noticed. The secondary options are the exception: their number comes from
    // secondary_count.
    const Table tables[] = {
        {"subaddr", subaddr, 4, 1},
        {"datatype", datatype, 5, 14},
        {"onoff", onoff, 2, 3},
        {"arsttime", arsttime, 2, 10},
        {"escstep", escstep, 3, 13},
        {"primary", primary, 4, 9},
        {"secondary", secondary_labels(), secondary_count, 12},
        {"calltime", calltime, 4, 9},
        {"msgdsp", msgdsp, 2, 15},
        {"msgfunc", msgfunc, 3, 12},
        {"msgcode", msgcode, 2, 29},
        {"srsttime", srsttime, 2, 10},
        {"msglength", msglength, 4, 15},
        {"alfreq", alfreq, 4, 7},
        {"almode", almode, 2, 9},
        {"maildrop", maildrop, 4, 20},
        {"yesno", yesno, 2, 3},
        {"rngind", rngind, 5, 9},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        // This must stop the test, not just report, because the loop below uses the expected count
        // as its limit and would read past a shorter table.
        ASSERT_EQ(t.labels.count, t.count);
        for (int i = 0; i < t.count; ++i) EXPECT_EQ(std::strlen(t.labels.labels[i]), t.width) << i;
    }
}

// Pins exact texts, including leading and trailing spaces, which the width check alone cannot do:
// a label with its padding on the wrong side has the right length.
TEST(OptionLabels, LabelsTheProgramsSpeakOf) {
    EXPECT_STREQ(msgdsp[1], "Display \"Call\" ");
    EXPECT_STREQ(msgcode[0], "\"--\" Followed by 2 Digit Code");
    EXPECT_STREQ(msglength[2], " 500 Characters");
    EXPECT_STREQ(maildrop[1], "Mail Drop w/o Alert ");
    EXPECT_STREQ(escstep[0], "Set to Off   ");
    EXPECT_STREQ(secondary[0], "Secondary 1 ");
}

}  // namespace
