/*
 * Puts the program into known states for the tests. start_program resets the image and settings,
 * picks the family's first model and loads the factory defaults; set_up_sample builds on that with
 * fixed addresses, texts, password and codes.
 */
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "config_sample.h"
#include "image/addresses.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/inhibit_codes.h"
#include "image/model.h"
#include "image/options.h"
#include "image/pager_image.h"
#include "image/texts.h"
#include "tui/system_settings.h"

std::string sample_file() { return std::string("sample") + this_family().file_extension; }

void start_program() {
    reset_pager_image();
    load_default_settings();
    pauid = this_family().models[0].id;  // the 512-baud model
    pajid = 97;                          // its encoding family (only wideedit reads it)
    factory_defaults();
}

void set_up_sample() {
    start_program();
    adrs1(1000);
    adrs2(2000000);
    adrs3(16, 2);
    adrs4(123456, 3);
    adrs5(0, 0);
    adrs6(999992, 1);
    rcvinh(1);
    length(2);
    // 17 bytes are the 16 blank-padded characters and the terminating null.
    std::memcpy(pwr01.data(), "Hello World     ", 17);
    std::memcpy(tei03.data(), "Call the office ", 17);
    pwrwrd();
    tei1();
    std::memcpy(pagerpsw.data(), "AB12", 5);
    std::memcpy(pas1.data(), "AB12", 5);  // as a load leaves it
    paswrd();
    // Each code is set twice, as three padded characters here and as a number below, so change
    // both together: "3  " goes with soh(3).
    std::memcpy(soh_code.data(), "3  ", 4);
    std::memcpy(inh_code.data(), "100", 4);
    std::memcpy(hed_code.data(), "110", 4);
    std::memcpy(stx_code.data(), "4  ", 4);
    std::memcpy(can_code.data(), "90 ", 4);
    soh(3);
    inh(100);
    hed(110);
    stx(4);
    can(90);
}
