// The field editors of the fifteen form pages. Each draws its page's values
// from the pager image, lets the user move between the fields and change
// them, stores every change into the image as soon as the field is left, and
// returns the key that ended the page: 73 (next page), 81 (previous page),
// 27 (Esc), 60 (F2), 61 (F3) or 62 (F4).
//
// `rdwrt` is the edit session's changes flag; it becomes 1 on any change.
// The page's labels must already be drawn (screen(pg_num)).
#pragma once

#include <string>
#include <vector>

#include "forms/option_labels.h"

int fields01(int* rdwrt, LabelTable toggle);  // addresses; toggle = subaddr
int fields02(int* rdwrt, LabelTable toggle);  // data types 1A..2B; datatype
int fields03(int* rdwrt, LabelTable toggle);  // data types 2C..6; datatype

// Alert positions. The tables come in the family's own order:
//   wideedit:  primary, secondary, onoff, escstep, calltime, arsttime, msgdsp
//   alphaedit: arsttime, calltime, primary, secondary, onoff, escstep, msgdsp
// page04_fields() below passes them in the right order for the program.
int fields04(int* rdwrt, LabelTable t1, LabelTable t2, LabelTable t3, LabelTable t4, LabelTable t5,
             LabelTable t6, LabelTable t7);

int fields05(int* rdwrt, LabelTable onoff_t, LabelTable calltime_t);
int fields06(int* rdwrt, LabelTable msgfunc_t, LabelTable msgcode_t);
int fields07(int* rdwrt);  // preset messages 1 to 6
int fields08(int* rdwrt);  // preset messages 7 to 10
int fields09(int* rdwrt, LabelTable srsttime_t, LabelTable msglength_t, LabelTable alfreq_t,
             LabelTable almode_t);
int fields10(int* rdwrt, LabelTable maildrop_t);  // mail drop 1A..2B
int fields11(int* rdwrt, LabelTable maildrop_t);  // mail drop 2C..6
int fields12(int* rdwrt, LabelTable yesno_t, LabelTable rngind_t);
// cinhcodes: 0 while page 14 is unlocked, else 1 (also the yesno index shown).
int fields13(int* rdwrt, LabelTable onoff_t, LabelTable yesno_t, int* cinhcodes);
int fields14(int* rdwrt);                      // receive-inhibition codes
int fields15(int* rdwrt, LabelTable yesno_t);  // pager password dialogue

// fields04 with this program's label tables in its own argument order.
int page04_fields(int* rdwrt);

// Runs the field editor of page pg_num (1..15) with its label tables, as the
// edit session's page table lists them. Page 14 is run whatever cinhcodes
// says (the session decides whether to show it). Returns the ending key, or
// 0 for a page number outside 1..15.
int page_fields(int pg_num, int* rdwrt, int* cinhcodes);

// What a page shows of the pager image, without drawing it: its labels and
// the text of each value at its place (form-window coordinates).
struct shown_value {
    int x;
    int y;
    std::string text;
};
struct shown_label {
    int x;
    int y;
    std::string first;
    std::string second;  // at (x, y + 1); empty for a one-line label
};
struct page_contents {
    std::vector<shown_label> labels;
    std::vector<shown_value> values;
};

// Page pg_num (1..14) as the editor would show the current image, with the
// label tables page_fields() gives it. Page 13 leaves out the question that
// unlocks page 14 (a state of the edit session, not of the image); page 15
// is a dialogue and shows no values.
page_contents shown_page(int pg_num);
