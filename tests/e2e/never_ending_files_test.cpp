// wideedit in a real terminal, given names of files that never end or would
// block the open: a link to /dev/zero, a FIFO without a writer, a device.
// As a configuration file (F2, 2) each is one that cannot be opened (error
// 13), as the settings file one that is not there (the notice and the
// defaults); the editor answers at once and goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "e2e_support.h"
#include "tmux_terminal.h"

namespace {

namespace fs = std::filesystem;

class NeverEndingFilesE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_EQ(::mkfifo(path("fifo.cfw").c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", path("zero.cfw"));
        fs::create_symlink("/dev/null", path("null.cfw"));
    }
    void launch() {
        e2e::Launch launch;
        launch.argv = {WIDEEDIT_PATH, "1", "97"};  // file mode
        launch.working_dir = dir_.path();
        term_ = std::make_unique<e2e::TmuxTerminal>(launch);
    }
    std::string path(const std::string& name) const { return dir_.path() + "/" + name; }

    e2e::ScratchDir dir_{"never_ending_files_e2e"};
    std::unique_ptr<e2e::TmuxTerminal> term_;
};

TEST_F(NeverEndingFilesE2E, AsConfigurationFilesTheyCannotBeOpened) {
    launch();
    ASSERT_TRUE(term_->wait_for_text("Press Return to Continue:")) << term_->dump();
    term_->press(e2e::Key::Enter);
    ASSERT_TRUE(term_->wait_for_text_at(3, 5, "ADDRESS 1 - ")) << term_->dump();
    for (const char* name : {"zero", "fifo", "null"}) {
        SCOPED_TRACE(name);
        term_->press(e2e::Key::F2);
        ASSERT_TRUE(term_->wait_for_text("Enter Selection:")) << term_->dump();
        term_->type("2");
        ASSERT_TRUE(term_->wait_for_text("Enter File Name")) << term_->dump();
        term_->type(name);
        term_->press(e2e::Key::Enter);
        ASSERT_TRUE(term_->wait_for_text("File Not Found OR")) << term_->dump();
        EXPECT_TRUE(term_->screen().contains("Unable to open file for processing")) << term_->dump();
        term_->press(e2e::Key::Enter);
        ASSERT_TRUE(term_->wait_for_text("Please Press <Return> to Continue")) << term_->dump();
        term_->press(e2e::Key::Enter);
        ASSERT_TRUE(term_->wait_for_text_at(3, 5, "ADDRESS 1 - ")) << term_->dump();
    }
    term_->press(e2e::Key::Esc);
    ASSERT_TRUE(term_->wait_for_text("Quit Editing")) << term_->dump();
    term_->type("y");
    EXPECT_TRUE(term_->wait_for_exit()) << term_->dump();
}

TEST_F(NeverEndingFilesE2E, AsTheSettingsFileTheyAreNotThere) {
    for (const char* target : {"zero.cfw", "fifo.cfw"}) {
        SCOPED_TRACE(target);
        fs::remove(path("zendomar.sys"));
        fs::create_symlink(target, path("zendomar.sys"));
        launch();
        ASSERT_TRUE(term_->wait_for_text("System File Not Found.  Setting Configuration to Default"))
            << term_->dump();
        term_->press(e2e::Key::Enter);
        ASSERT_TRUE(term_->wait_for_text_at(3, 5, "ADDRESS 1 - ")) << term_->dump();
        // The built-in colours: light grey on black.
        EXPECT_EQ(term_->cell(3, 5).fg, 7);
        term_.reset();
    }
}

}  // namespace
