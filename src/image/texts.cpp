// Edit strings to wire images.
#include "image/texts.h"

#include "image/pager_image.h"

namespace {

// Exactly 16 bytes, whatever they hold; the terminator at 16 stays behind.
void copy_message(const EditText& from, WireText& to) {
    // The cast keeps the bit pattern, so a 0xFF filler byte arrives as 0xFF whether char is signed
    // or not.
    for (int i = 0; i < 16; ++i) to[i] = static_cast<std::uint8_t>(from[i]);
}

// Changes only ASCII a to z, independent of locale; 0xFF from an unset password passes through.
std::uint8_t upper(char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return b >= 'a' && b <= 'z' ? static_cast<std::uint8_t>(b - 'a' + 'A') : b;
}

}  // namespace

void tei0() { copy_message(tei01, func01); }
void tei1() { copy_message(tei03, func02); }
void tei2() { copy_message(tei05, func03); }
void tei3() { copy_message(tei07, func04); }
void tei4() { copy_message(tei09, func05); }
void tei5() { copy_message(tei011, func06); }
void tei6() { copy_message(tei013, func07); }
void tei7() { copy_message(tei015, func08); }
void tei8() { copy_message(tei017, func09); }
void tei9() { copy_message(tei019, func010); }
void pwrwrd() { copy_message(pwr01, stp01); }

void paswrd() {
    // Stops before the terminator in pas1[4]; tlp1 has exactly four bytes.
    for (int i = 0; i < 4; ++i) tlp1[i] = upper(pas1[i]);
}

TextCopy preset_copy(int n) {
    static constexpr TextCopy copies[10] = {tei0, tei1, tei2, tei3, tei4, tei5, tei6, tei7, tei8, tei9};
    // An out-of-range n gives nullptr, whereas preset_edit and preset_wire throw, so callers must
    // test the result before calling it.
    return n >= 1 && n <= 10 ? copies[n - 1] : nullptr;
}
