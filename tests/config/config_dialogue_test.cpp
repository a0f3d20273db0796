// The file dialogue and the load-defaults menu, driven by keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config_fixture.h"
#include "config_sample.h"
#include "forms/config_dialogue.h"
#include "forms/defaults_menu.h"
#include "image/addresses.h"
#include "image/family.h"
#include "image/model.h"
#include "support/scripted_keys.h"

namespace {

// Keeps the screen as it was at every key read, so a test can look at a box
// that is gone by the time the routine returns.
struct RecordingKeys : kbd::KeySource {
    // Holds only a reference, so the scripted keys must outlive the recorder. In Dialogue they are
    // a base class member, built before it and destroyed after it.
    explicit RecordingKeys(kbd::ScriptedKeys& keys) : inner(keys) {}
    // The snapshot is taken before the key is handed on, so it shows the screen that key answers.
    // Whatever is drawn after the last read is in no snapshot.
    int read_byte() override {
        std::string screen;
        for (int row = 1; row <= con::screen_height; ++row)
            screen += ConfigTest::text_at(1, row, con::screen_width) + "\n";
        screens.push_back(screen);
        return inner.read_byte();
    }
    bool key_waiting() override { return inner.key_waiting(); }
    // Rows are joined with newlines, so the text sought has to lie within one screen row.
    bool seen(const std::string& text) const {
        for (const std::string& s : screens)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    kbd::ScriptedKeys& inner;
    std::vector<std::string> screens;
};

class Dialogue : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // This has to follow the base SetUp, which installs the bare keys and would otherwise
        // displace the recorder.
        kbd::set_key_source(&recorder);
        start_program();
    }
    std::string default_name() const { return this_family().default_file_name; }
    std::string named(const std::string& base) const { return base + this_family().file_extension; }

    RecordingKeys recorder{keys};
};

TEST_F(Dialogue, FileNamePrompt) {
    struct Case {
        std::string typed;
        int key;  // the key that ends the entry, 0 when the field fills up
        int result;
        std::string name;
    } cases[] = {
        {"", kbd::ENTER, 1, default_name()},
        {"TEST", kbd::ENTER, 1, named("TEST")},
        {"ABCDEFGH", 0, 1, named("ABCDEFGH")},
        {"   ", kbd::ENTER, 1, default_name()},  // blanks only are no name
        {" A", kbd::ENTER, 1, named(" A")},
        {"", kbd::ESC, -1, ""},
        {"TEST", kbd::ESC, -1, ""},
    };
    for (const Case& c : cases) {
        keys.type(c.typed);
        // "ABCDEFGH" gets no ending key: its eighth character fills the field and ends the entry
        // by itself.
        if (c.key != 0) keys.key(c.key);
        // A fresh zeroed buffer for each case keeps an earlier name from passing as the result,
        // and shows that Esc leaves the name empty even after "TEST" was typed.
        char fname[file_name_size] = {};
        EXPECT_EQ(get_file_name(fname), c.result) << c.typed;
        EXPECT_EQ(std::string(fname), c.name) << c.typed;
        // A key left over here would be read by the next case as its own input.
        EXPECT_EQ(keys.pending(), 0u);
    }
    const std::string prompt = "Enter File Name(None for " + default_name() + "): ";
    EXPECT_EQ(text_at(5, 5, static_cast<int>(prompt.size())), prompt);
}

TEST_F(Dialogue, SaveWritesTheFileWithItsProgressLines) {
    set_up_sample();
    // The first Enter takes the default name, the second answers the closing "Press <Return>"
    // prompt.
    keys.key(kbd::ENTER).key(kbd::ENTER);
    EXPECT_EQ(file_rdwrt(1), 1);
    EXPECT_EQ(read_file(default_name()), format_config());
    EXPECT_EQ(entries(), 1);
    EXPECT_TRUE(recorder.seen("Writing System Parameters to File"));
    EXPECT_TRUE(recorder.seen("Writing Pre-Programmed Messages"));
    EXPECT_TRUE(recorder.seen("Please Press <Return> to Continue"));
    // The last key read is at the closing prompt, so this snapshot holds the finished progress
    // lines.
    const std::string& last = recorder.screens.back();
    EXPECT_NE(last.find("Writing INH Codes                       Complete"), std::string::npos);
}

TEST_F(Dialogue, SavingOverAFileAsksFirst) {
    write_file(named("TEST"), "old");
    // Enter at the overwrite question keeps the file: a failed save.
    keys.type("TEST").key(kbd::ENTER).key(kbd::ENTER).key(kbd::ENTER);
    EXPECT_EQ(file_rdwrt(1), -1);
    EXPECT_TRUE(recorder.seen("File You Have Selected Exists!!!"));
    EXPECT_EQ(read_file(named("TEST")), "old");
    EXPECT_EQ(entries(), 1);
    // "y" replaces it.
    keys.type("TEST").key(kbd::ENTER).type("y").key(kbd::ENTER);
    // The "y" needs no Enter of its own; the one queued after it is for the closing prompt.
    EXPECT_EQ(file_rdwrt(1), 1);
    EXPECT_EQ(read_file(named("TEST")), format_config());
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(Dialogue, EscInTheNameDoesNothing) {
    keys.key(kbd::ESC).key(kbd::ENTER);
    EXPECT_EQ(file_rdwrt(1), -1);
    keys.key(kbd::ESC).key(kbd::ENTER);
    EXPECT_EQ(file_rdwrt(0), -1);
    EXPECT_EQ(entries(), 0);
    // A cancelled name must not be reported as a file that failed to open.
    EXPECT_FALSE(recorder.seen("Unable to open file"));
}

TEST_F(Dialogue, LoadReadsTheNamedFile) {
    // The golden file is copied into the scratch directory because the typed name is looked up in
    // the working directory.
    write_file(named("SAMPLE"), read_file(std::string(GOLDEN_DIR) + "/" + sample_file()));
    keys.type("SAMPLE").key(kbd::ENTER).key(kbd::ENTER);
    EXPECT_EQ(file_rdwrt(0), 1);
    // start_program left the factory address 8 and the sample sets 1000, so this value can only
    // have come from the file.
    EXPECT_EQ(radrs1(), 1000u);
    EXPECT_STREQ(pagerpsw.data(), "AB12");
    EXPECT_TRUE(recorder.seen("Reading System Parameters From File"));
    const std::string& last = recorder.screens.back();
    EXPECT_NE(last.find("Reading INH Codes                       Complete"), std::string::npos);
}

TEST_F(Dialogue, LoadOfAMissingFileShowsError13) {
    keys.key(kbd::ENTER).key(kbd::ENTER).key(kbd::ENTER);
    EXPECT_EQ(file_rdwrt(0), -1);
    EXPECT_TRUE(recorder.seen("File Not Found OR"));
    EXPECT_TRUE(recorder.seen("Unable to open file for processing"));
    // Still the factory address: a failed load leaves it alone.
    EXPECT_EQ(radrs1(), 8u);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(Dialogue, DefaultsMenuEchoesOtherKeysAndAsksAgain) {
    adrs1(1000);
    keys.type("x").ext(kbd::F1).type("0");
    // Leaving the menu returns the character '0', not the number 0, while a completed load returns
    // 1.
    EXPECT_EQ(get_defaults(), '0');
    EXPECT_EQ(radrs1(), 1000u);  // "0" changes nothing
    EXPECT_TRUE(recorder.seen(this_family().models[0].name));
    EXPECT_TRUE(recorder.seen("Load Default Menu"));
    EXPECT_TRUE(recorder.seen("2 - Load From Configuration File"));
    EXPECT_TRUE(recorder.seen("Enter Selection:x"));
    // The last snapshot precedes the reading of "0", so the "x" is still displayed after F1, which
    // put nothing in its place.
    EXPECT_FALSE(recorder.screens.back().find("Enter Selection:x") == std::string::npos);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(Dialogue, DefaultsMenuLoadsFactoryDefaultsOrAFile) {
    // An address other than the factory 8 makes the reload visible.
    adrs1(1000);
    keys.type("1");
    EXPECT_EQ(get_defaults(), 1);
    EXPECT_EQ(radrs1(), 8u);

    write_file(default_name(), read_file(std::string(GOLDEN_DIR) + "/" + sample_file()));
    // Choice 2 goes on to the file dialogue, where the first Enter takes the default name written
    // above and the second closes it.
    keys.type("2").key(kbd::ENTER).key(kbd::ENTER);
    EXPECT_EQ(get_defaults(), 1);
    EXPECT_EQ(radrs1(), 1000u);
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(Dialogue, DefaultsMenuWithAnUnknownModel) {
    pauid = 5;
    // Only a family that treats this as an error stops for a key. Queued for the others, the Enter
    // would reach the menu as a selection.
    if (this_family().unknown_model_is_error) keys.key(kbd::ENTER);
    keys.type("0");
    EXPECT_EQ(get_defaults(), '0');
    EXPECT_EQ(recorder.seen("Abnormal Model Error"), this_family().unknown_model_is_error);
    EXPECT_FALSE(recorder.seen(this_family().models[0].name));
}

}  // namespace
