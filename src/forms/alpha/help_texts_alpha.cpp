// The help texts whose wording is alphaedit's own.
#include "forms/help_texts.h"

namespace {

// Holds a constant table of help entries keyed by page and field, which family_help_texts hands
// out as a read-only span. Some entries also set how their lines are joined or ended, or supply a
// character for a placeholder. Nothing is formatted here.
constexpr int mark = 249;

// Pages count from 1 and fields from 0, as the form editors number them, so page 12, field 2 is
// that page's third field. An entry with %c in its text needs .character as well.
constexpr HelpEntry alpha_texts[] = {
    {.page = 1,
     .field = 0,
     .lines = {" ADDRESS 1:", " Enter a 7 digit cap code from 0000008 to 2097151.  ",
               " Press <ENTER> or an arrow key to continue. ", " "}},
    // The last line ends without a line break.
    {.page = 4,
     .field = 1,
     .lines = {" OPTIONAL ALERT (%c) POSITION:",
               " S1 - Flicker             S2 - Flicker w/ Recall  S3 - Muting",
               " S4 - Muting w/ Recall    S5 - Vibration          S6 - Vib w/ Recall",
               " S7 - Memory              S8 - Prompt w/ Beep     S9 - Prompt w/ LED",
               " S10- Prompt w/ LED/Beep  S11- Prompt w/ Mute Beep"},
     .character = mark,
     .last_end = ""},
    {.page = 5,
     .field = 0,
     .lines = {" DUPLICATE MESSAGE DETECTION: ",
               " Allows the user to detect if the same message has been sent ",
               " more than once to the same address. "},
     .line_end = "\r\n "},
    {.page = 12,
     .field = 1,
     .lines = {" NUMBER EACH MESSAGE ON NORMAL CALLS: ",
               " A message number (1 through 40) will be displayed at the beginning of all",
               " NORMAL paging. "}},
    {.page = 12,
     .field = 2,
     .lines = {" OUT OF RANGE INDICATOR: ", " Select the number of minutes that the pager will detect POCSAG",
               " calls between batch transmissions."}},
    {.page = 13,
     .field = 2,
     .lines = {" RECEIVE INHIBITION FUNCTION: ",
               " Select this option ONLY when Receive Inhibition will be used.  ",
               " Receive inhibition will allow a pager to be locked or unlocked ",
               " upon receipt of a special message from the carrier. "}},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const HelpEntry> family_help_texts() { return alpha_texts; }
