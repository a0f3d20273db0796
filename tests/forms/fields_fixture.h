// Drives whole form pages headless: the pager image at its start-up
// contents, a scripted keyboard, and every screen kept as it was at each key
// read, so a test can see which field was being edited and which box showed.
#pragma once

#include <cstdint>
#include <string>

#include "../tui/screen_fixture.h"
#include "forms/fields.h"
#include "forms/interlocks.h"
#include "forms/option_labels.h"
#include "image/model.h"
#include "image/pager_image.h"

// The encoder arguments that count from 0 in one program: each family's
// test source says where its encoders start.
int primary_argument(int p);          // Primary 1..4 as the encoder takes it
int prompt_time_argument(int value);  // prompt alert time 1 (off) .. 4
int range_indicator_base();           // argument of the first range indicator label
int subaddress_code(int index);       // what rma3..rma6 deliver for index 0..3

class FieldsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        reset_pager_image();
        help_key_sel = 0;
        record_screens();
    }

    int run(int page) { return page_fields(page, &rd_wrt, &cinhcodes); }

    // Form window position (x, y) on the screen now, or at key read `read`.
    static std::string form_text(int x, int y, int len) { return text_at(x + 1, y + 3, len); }
    static con::Cell form_cell(int x, int y) { return con::cell(x + 1, y + 3); }
    std::string seen_form(std::size_t read, int x, int y, int len) const {
        return seen_text(read, x + 1, y + 3, len);
    }
    // Was the field at (x, y) the one being edited at key read `read`?
    bool edited_at(std::size_t read, int x, int y) const {
        return seen_cell(read, x + 1, y + 3).attr == reversed_attr();
    }
    static std::uint8_t form_attr() {
        return static_cast<std::uint8_t>((colors[form_bg] << 4) | colors[form_fg]);
    }
    static std::uint8_t reversed_attr() {
        return static_cast<std::uint8_t>((colors[form_fg] << 4) | colors[form_bg]);
    }
    // Did any screen while a key was awaited show `text`?
    bool ever_shown(const std::string& text) const {
        for (std::size_t read = 0; read < recorder.seen.size(); ++read)
            for (int row = 1; row <= con::screen_height; ++row)
                if (seen_text(read, 1, row, con::screen_width).find(text) != std::string::npos) return true;
        return false;
    }
    // The message area's text at key read `read`.
    std::string help_at(std::size_t read) const {
        std::string s;
        for (int row = 16; row <= 21; ++row) s += seen_text(read, 3, row, 75);
        return s;
    }
    std::size_t reads() const { return recorder.seen.size(); }

    int rd_wrt = 0;
    int cinhcodes = 1;
};
