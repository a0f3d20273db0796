// Copies of the edit strings into their wire images: tei0..tei9 preset
// messages 1 to 10 (tei01 -> func01 ... tei019 -> func010), pwrwrd the
// power-on message (pwr01 -> stp01), 16 bytes each; paswrd the password to
// send (pas1 -> tlp1, 4 bytes, a to z in upper case).
#pragma once

void tei0();
void tei1();
void tei2();
void tei3();
void tei4();
void tei5();
void tei6();
void tei7();
void tei8();
void tei9();
void pwrwrd();
void paswrd();

// Copy routine of preset message n (1..10), for code that walks them in order.
using TextCopy = void (*)();
TextCopy preset_copy(int n);
