/*
 * Loads the factory texts, addresses and inhibition codes through the ordinary encoders. The texts
 * come first, because the code step parses the strings they leave behind.
 */
#include "image/default_steps.h"

#include "image/addresses.h"
#include "image/inhibit_codes.h"
#include "image/pager_image.h"
#include "image/texts.h"

#include <cstring>

namespace {

void set_text(EditText& t, const char* sixteen)
{
    // Copies exactly 16 characters, so a shorter literal would be read past its end.
    std::memcpy(t.data(), sixteen, 16);
    t[16] = '\0';
}

void set_code(CodeText& t, const char* three)
{
    std::memcpy(t.data(), three, 3);
    t[3] = '\0';
}

}  // namespace

void load_default_texts()
{
    constexpr const char* blanks = "                ";
    set_text(pwr01, "    Power On    ");
    for (int n = 1; n <= 10; ++n) set_text(preset_edit(n), blanks);
    set_text(tei021, blanks);
    // Five bytes: four blanks and the terminator.
    std::memcpy(pas1.data(), "    ", 5);
    pagerpsw.fill('\0');
    set_code(soh_code, "1  ");
    set_code(hed_code, "104");
    set_code(inh_code, "104");
    set_code(can_code, "81 ");
    set_code(stx_code, "2  ");

    // Runs after the edit strings are filled, since the wire images are made from them.
    for (int n = 1; n <= 10; ++n) preset_copy(n)();
    paswrd();
    pwrwrd();
}

void load_default_addresses()
{
    adrs1(8);
    adrs2(0);
    adrs3(0, 0);
    adrs4(0, 0);
    adrs5(0, 0);
    adrs6(0, 0);
}

// Parsing stops at the padding blank: "81 " gives 81.
void load_default_codes()
{
    soh(code_value(soh_code.data()));
    hed(code_value(hed_code.data()));
    inh(code_value(inh_code.data()));
    can(code_value(can_code.data()));
    stx(code_value(stx_code.data()));
}
