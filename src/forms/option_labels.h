// The option label tables of the form pages. Each table lists the labels of
// one option in code order (label i belongs to the decoded value i + 1).
// Within a table every label has the same width, padded with blanks, so that
// a toggle field can print one label over another and erase it completely.
#pragma once

#include "forms/field_engine.h"  // LabelTable

extern const char* const subaddr[4];
extern const char* const datatype[5];
extern const char* const onoff[2];
extern const char* const arsttime[2];
extern const char* const escstep[3];
extern const char* const primary[4];
extern const char* const calltime[4];
extern const char* const msgdsp[2];
extern const char* const msgfunc[3];
extern const char* const msgcode[2];
extern const char* const srsttime[2];
extern const char* const msglength[4];
extern const char* const alfreq[4];
extern const char* const almode[2];
extern const char* const maildrop[4];
extern const char* const yesno[2];
extern const char* const rngind[5];

// The secondary option alert: 13 labels in wideedit ("Secondary 12" and
// "Secondary 13" can only come from a pager or a file), 11 in alphaedit.
extern const char* const secondary[];
extern const int secondary_count;
// The secondary table with its length, as the toggles take it.
LabelTable secondary_labels();

// alphaedit only: "off", "on " (kept with the other tables, no page shows it).
extern const char* const offon[2];
