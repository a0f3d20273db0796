/*
 * Holds the fixed wording of the toggle options as plain arrays indexed by code, so moving an
 * entry changes which stored value it describes. New wording has to be padded to the width of its
 * neighbours.
 */
#include "forms/option_labels.h"

const char* const subaddr[4] = {"A", "B", "C", "D"};
const char* const datatype[5] = {"AlphaNumeric  ", "Alpha/Preset  ", "Numeric       ", "Numeric/Preset",
                                 "Tone Only     "};
const char* const onoff[2] = {"on ", "off"};
const char* const arsttime[2] = {"8 Seconds ", "20 Seconds"};
const char* const escstep[3] = {"Set to Off   ", "4 Second Step", "8 Second Step"};
const char* const primary[4] = {"Primary 1", "Primary 2", "Primary 3", "Primary 4"};
// Decoded value 1 is "off" and 4 is "4 Minutes", the same numbering that store_prompt_time in
// interlocks.cpp takes.
const char* const calltime[4] = {"off      ", "1 Minute ", "2 Minutes", "4 Minutes"};
const char* const msgdsp[2] = {"Display Message", "Display \"Call\" "};
const char* const msgfunc[3] = {"off         ", "Fixed Only  ", "User & Fixed"};
const char* const msgcode[2] = {"\"--\" Followed by 2 Digit Code", "  2 Digit Code Only          "};
const char* const srsttime[2] = {"20 Seconds", "40 Seconds"};
const char* const msglength[4] = {"2000 Characters", "1000 Characters", " 500 Characters", " 250 Characters"};
const char* const alfreq[4] = {"1.5 KHz", "2.0 KHz", "2.7 KHz", "3.2 KHz"};
const char* const almode[2] = {"One Cycle", "Two Cycle"};
const char* const maildrop[4] = {"Mail Drop with Alert", "Mail Drop w/o Alert ", "Normal Paging       ",
                                 "Urgent Call Paging  "};
const char* const yesno[2] = {"yes", "no "};
const char* const rngind[5] = {"off      ", "1 Minute ", "2 Minutes", "4 Minutes", "8 Minutes"};

// The array is declared without a size, so its length has to travel with it as secondary_count.
LabelTable secondary_labels() { return LabelTable{secondary, secondary_count}; }
