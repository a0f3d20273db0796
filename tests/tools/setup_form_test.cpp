// The site settings form headless: scripted keys in, the form's settings,
// the file and the screen cells out.
#include "setup_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "../support/scratch_dir.h"
#include "config/site_settings.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/scripted_keys.h"

namespace {

class SetupForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        cwd.emplace(scratch.path());
        con::reset();
        kbd::set_key_source(&keys);
        std::ofstream(sys_file_name, std::ios::binary) << sys_file_text(built_in_site_settings());
    }
    void TearDown() override {
        kbd::set_key_source(nullptr);
        cwd.reset();
    }
    static std::string file() {
        std::ifstream in(sys_file_name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void quit() { keys.key(kbd::ESC).type("Y"); }

    kbd::ScriptedKeys keys;
    test_support::ScratchDir scratch{"setup_form"};
    std::optional<test_support::WorkingDirectory> cwd;
};

bool screen_shows(const std::string& text) {
    for (int row = 1; row <= con::screen_height; ++row) {
        std::string line;
        for (int col = 1; col <= con::screen_width; ++col) line += static_cast<char>(con::cell(col, row).ch);
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(SetupForm, PasswordTypedTheSameTwiceIsTakenAndNeverShown) {
    keys.key(kbd::ENTER);                        // the version as it is
    keys.type("Twelve cha").type("Twelve cha");  // ten characters fill the field, twice
    keys.key(kbd::ESC).type("Y");                // unsaved changes: asked, and left
    run_setup_form(sys_file_name);
    EXPECT_EQ(setup_form_settings().password, "Twelve cha");
    EXPECT_FALSE(screen_shows("Twelve"));
    EXPECT_EQ(file(), sys_file_text(built_in_site_settings()));  // nothing saved without F4
}

TEST_F(SetupForm, MismatchedOrAbandonedPasswordKeepsTheOldOne) {
    keys.key(kbd::ENTER);
    keys.type("abc").key(kbd::ENTER).type("abd").key(kbd::ENTER);  // no match; on to the flag
    keys.ext(kbd::LEFT);
    keys.type("abc").key(kbd::ENTER).key(kbd::ESC);  // the second entry given up
    keys.key(kbd::ESC).type("Y");
    run_setup_form(sys_file_name);
    EXPECT_EQ(setup_form_settings().password, "SUPERVISOR");
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(SetupForm, VersionWithABlankIsAskedAgainAndEscKeepsTheLastGoodOne) {
    keys.type("a b").key(kbd::ENTER).type("ok").key(kbd::ENTER);  // refused, then taken
    keys.ext(kbd::LEFT);                                          // back to the version
    keys.type("x y").key(kbd::ENTER).key(kbd::ESC);               // refused, given up
    keys.key(kbd::ESC).type("Y");                                 // then leaving
    run_setup_form(sys_file_name);
    EXPECT_EQ(setup_form_settings().version, "ok");
    EXPECT_EQ(keys.pending(), 0u);
}

TEST_F(SetupForm, ThePreviewShowsTheColoursBeingEditedAndF4SavesThem) {
    const auto to_caution_text = [this] {
        for (int i = 0; i < 7; ++i) keys.key(kbd::ENTER);  // version, password, flag, menu and form colours
    };
    to_caution_text();
    keys.type("+");  // caution text: 0 -> 1
    EXPECT_THROW(run_setup_form(sys_file_name), kbd::ScriptedKeys::ScriptExhausted);
    EXPECT_EQ(setup_form_settings().colors[6], 1);
    // The shaded sample box: its text in caution text on caution background,
    // its band in the caution shading.
    EXPECT_EQ(con::cell(55, 18).attr, 0x71);
    EXPECT_EQ(con::cell(52, 16).attr & 0x0F, 8);

    to_caution_text();
    keys.type("+").ext(kbd::F4).type("y");  // the file exists: overwrite asked
    keys.key(kbd::ESC).type("Y");
    run_setup_form(sys_file_name);
    SiteSettings saved;
    ASSERT_EQ(load_site_settings(sys_file_name, saved), SysFileState::read);
    EXPECT_EQ(saved.colors[6], 1);
    EXPECT_EQ(keys.pending(), 0u);
}

}  // namespace
