/*
 * Finds the help text for a page and field and prints it in the message area. mess_area saves the
 * console window, clears the area, lets find_help_text fill an entry and print_entry write it,
 * then restores the window. The search goes through the family's table, the common table and the
 * texts generated by rule; the first hit wins, so a family entry replaces a shared one. Lines are
 * templates in which %d and %c stand for the entry's number and character.
 */
#include "forms/help_texts.h"

#include "platform/console.h"

namespace {

// Stands for the alert positions: two marks for primary, one for secondary.
constexpr int mark = 249;

// Shared by the five address entries of page 1. Like each help line it goes through
// print_template, so a %d or %c added here would be replaced.
constexpr const char* cap_code_hint = " Enter a 7 digit cap code from 0000008 to 2097151.  ";
// Used by field 1 alone; the other address entries carry this hint at the end of their last line.
constexpr const char* enter_hint = " Press <ENTER> or an arrow key to continue.";

// The help texts both programs share, except the generated ones of the
// data type, preset message and mail drop pages (see generated_entry).
constexpr HelpEntry common_texts[] = {
    {.page = 1, .field = 1, .lines = {" ADDRESS %d:", cap_code_hint, enter_hint, " "}, .number = 2},
    {.page = 1,
     .field = 2,
     .lines = {" ADDRESS %d:", cap_code_hint, " The cap code here should be a multiple of 8 from the",
               " ADDRESS 2.  Press <ENTER> or an arrow key to continue."},
     .number = 3},
    {.page = 1,
     .field = 4,
     .lines = {" ADDRESS %d:", cap_code_hint, " The cap code here should be a multiple of 8 from the",
               " ADDRESS 2.  Press <ENTER> or an arrow key to continue."},
     .number = 4},
    {.page = 1,
     .field = 6,
     .lines = {" ADDRESS %d:", cap_code_hint, " The cap code here should be a multiple of 8 from the",
               " ADDRESS 2.  Press <ENTER> or an arrow key to continue."},
     .number = 5},
    {.page = 1,
     .field = 8,
     .lines = {" ADDRESS %d:", cap_code_hint, " The cap code here should be a multiple of 8 from the",
               " ADDRESS 2.  Press <ENTER> or an arrow key to continue."},
     .number = 6},
    {.page = 1,
     .field = 3,
     .lines = {" SUBADDRESS FOR ADDRESS %d: ", " Subaddress options are from A through D. "},
     .number = 3},
    {.page = 1,
     .field = 5,
     .lines = {" SUBADDRESS FOR ADDRESS %d: ", " Subaddress options are from A through D. "},
     .number = 4},
    {.page = 1,
     .field = 7,
     .lines = {" SUBADDRESS FOR ADDRESS %d: ", " Subaddress options are from A through D. "},
     .number = 5},
    {.page = 1,
     .field = 9,
     .lines = {" SUBADDRESS FOR ADDRESS %d: ", " Subaddress options are from A through D. "},
     .number = 6},

    {.page = 4,
     .field = 0,
     .lines = {" OPTIONAL ALERT (%c%c) POSITION:",
               " P1 - Normal Alert.                P2 - Normal Alert with Recall.",
               " P3 - Escalating Alert.            P4 - Escalating Alert with Recall."},
     .character = mark},
    {.page = 4,
     .field = 2,
     .lines = {" AUTO RESET (%c%c) PRIMARY POSITION:",
               " Set the Automatic reset function for the (%c%c) position."},
     .character = mark},
    {.page = 4,
     .field = 3,
     .lines = {" AUTO RESET (%c) SECONDARY POSITION:",
               " Set the Automatic reset function for the (%c) position."},
     .character = mark},
    {.page = 4,
     .field = 4,
     .lines = {" ESCALATING ALERT (%c%c) POSITION:",
               " Select the step timing for the Escalating Alert function"},
     .character = mark},
    {.page = 4,
     .field = 5,
     .lines = {" PROMPT ALERT TRIGGER TIME FOR THE (%c) POSITION:",
               " Select either 1,2 or 4 minutes prompt alert timing if you have selected",
               " Secondary 8 through Secondary 11.  If you have selected Secondary 1 ",
               " through Secondary 7, then you will not be allowed to set this option."},
     .character = mark},
    {.page = 4,
     .field = 6,
     .lines = {" AUTOMATIC RESET TIME: ",
               " Select the number of seconds for automatic reset.  This option will ",
               " only affect the pager if you have selected Automatic Reset for either ",
               " the (%c%c) or (%c) positions. "},
     .character = mark},
    {.page = 4,
     .field = 7,
     .lines = {" MESSAGE DISPLAY FOR THE (%c) POSITION:",
               " Select either the the message to appear on the display or \"CALL\" ",
               " to be displayed when the page is received."},
     .character = mark},

    {.page = 5,
     .field = 1,
     .lines = {" REPEAT PAGE INHIBITION: ",
               " Select the amount of time that the pager will ignore a repeated  ",
               " message.  Select: Off, 1 minute, 2 minutes, or 4 minutes. "},
     .line_end = "\r\n "},
    {.page = 5,
     .field = 2,
     .lines = {" CHANGE POWER ON MESSAGE FROM MENU: ",
               " YES - Allows the user to select a new POWER ON MESSAGE. ",
               " NO  - The POWER ON MESSAGE will be fixed by programming. "}},
    {.page = 5,
     .field = 3,
     .lines = {" POWER ON MESSAGE: ", " Enter a 16 character message that will be displayed when the pager ",
               " is first turned \"ON\". "}},
    {.page = 5,
     .field = 4,
     .lines = {" CLOCK DISPLAY: ", " Select this option to display the clock. "},
     .last_end = "\r\n "},

    {.page = 6,
     .field = 0,
     .lines = {" PRESET MESSAGE FUNCTION: ", " FIXED        - Factory preset messages only, (30 - 92). ",
               " USER & FIXED - Factory (FIXED) preset and programmable (USER) ",
               "                  preset messages (1 - 10). ",
               " OFF          - Does not allow any preset messages to be used. "}},
    {.page = 6,
     .field = 1,
     .lines = {" PRESET MESSAGE CODE: ",
               " Select the code to identify a preset message.   (--XX) or (XX) where XX",
               " is the two digit preset message code.   "}},

    {.page = 9,
     .field = 0,
     .lines = {" SCREEN RESET TIME: ", " Enter time that screen will display information before clearing."}},
    {.page = 9,
     .field = 1,
     .lines = {" MAXIMUM MESSAGE CHARACTER LENGTH: ", " Enter the maximum number of characters per page. "}},
    {.page = 9,
     .field = 2,
     .lines = {" NORMAL ALERT FREQUENCY: ", " Select the frequency of the ALERT TONE. "}},
    {.page = 9,
     .field = 3,
     .lines = {" NORMAL ALERT MODE: ",
               " Select the alert mode, either a single tone or double tone, when the ", " pager alerts. "}},
    {.page = 9,
     .field = 4,
     .lines = {" LOW VOLTAGE ALERT FREQUENCY: ", " Select the frequency of the LOW VOLTAGE alert tone. "}},
    {.page = 9,
     .field = 5,
     .lines = {" LOW VOLTAGE ALERT MODE: ",
               " Select the alert mode, either a single tone or double tone, for the ",
               " pager's LOW VOLTAGE ALERT. "}},

    {.page = 12,
     .field = 0,
     .lines = {" INF PREFIX ON MAIL DROP CALLS: ",
               " \"INF\" will be displayed at the beginning of all MAIL DROP messages."}},
    {.page = 12,
     .field = 3,
     .lines = {" ERASE TONE ONLY MESSAGES: ", " Select this option to erase all TONE ONLY messages. "}},

    {.page = 13,
     .field = 0,
     .lines = {" MESSAGE ERROR ALERT FUNCTION: ",
               " Select this option to detect and display any characters that were ",
               " received in error. "}},
    {.page = 13,
     .field = 1,
     .lines = {" AUTOMATIC MESSAGE ERASE AFTER ONE WEEK: ",
               " Select this option to automatically erase any messages that are one ", " week or older. "}},
    {.page = 13,
     .field = 3,
     .lines = {" CHANGE RECEIVE INHIBITION CODES: ",
               " Select this option if you would like to program the different receive ",
               " inhibition codes sent to control the pager.  SUPERVISOR password will ", " br required. "}},

    {.page = 14,
     .field = 0,
     .lines = {" \"SOH\" CODE: ", " Select the binary code for the START OF HEADER, or SOH. "}},
    {.page = 14,
     .field = 1,
     .lines = {" \"HED\" CODE: ", " Select the binary code for the HEADER, or HED. "}},
    {.page = 14,
     .field = 2,
     .lines = {" \"INH\" CODE: ", " Select the binary code for the INHIBIT, or INH. "}},
    {.page = 14,
     .field = 3,
     .lines = {" \"CAN\" CODE: ", " Select the binary code for the CANCEL, or CAN. "}},
    {.page = 14,
     .field = 4,
     .lines = {" \"STX\" CODE: ", " Select the binary code for the START OF TEXT, or STX. "}},

    {.page = 15,
     .field = 0,
     .lines = {" CHANGE OR ADD WRITE PASSWORD: ",
               " Please select \"YES\" if you would like to either change or add",
               " the write password into the pager.  Please note that once a password",
               " is written, it cannot be erased.  SUPERVISOR password is required."}},
    // The last line is wider than the area and wraps onto a fifth line.
    {.page = 15,
     .field = 1,
     .lines = {" ENTER SUPERVISOR PASSWORD:",
               " Enter the password for supervisory rights.  This password is for ",
               " security purposes.  Any password written into the pager could prove ",
               " fatal to the pager at a later time.  Please consult manual for instructions."}},
    {.page = 15,
     .field = 2,
     .lines = {" ENTER NEW PAGER PASSWORD: ",
               " Please enter the password you would like written into the pager. ",
               " SUPERVISOR password is required. "}},
};

// The address (number, subaddress letter) of fields 0 to 5 of the data type
// and mail drop pages; addresses 3 to 6 have no letter (character 0).
struct AddressTag {
    int number;
    // Stored as a number because 0 is a valid value: it means that the address has no subaddress.
    int letter;
};
// Indexed by field number for pages 2 and 10, so field 4 gives address 2A.
constexpr AddressTag first_addresses[6] = {{1, 'A'}, {1, 'B'}, {1, 'C'}, {1, 'D'}, {2, 'A'}, {2, 'B'}};
// Pages 3 and 11 take up where the first table stops: field 0 is 2C and field 2 is address 3.
constexpr AddressTag later_addresses[6] = {{2, 'C'}, {2, 'D'}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};

// Relies on generated_entry to pass only pages 2, 3, 10 and 11. The tests below are two-way, so
// another page would be treated as a mail drop page with the later addresses.
bool address_entry(int page, int field, HelpEntry* entry) {
    // Both address tables have six rows, so this must come before the indexing. A refused field
    // leaves the entry untouched.
    if (field < 0 || field > 5) return false;
    const bool first_half = page == 2 || page == 10;
    const AddressTag tag = first_half ? first_addresses[field] : later_addresses[field];
    entry->number = tag.number;
    entry->character = tag.letter;
    if (page == 2 || page == 3) {
        // Only two lines are given; the places after them become null, and that is where
        // print_entry stops counting.
        entry->lines = {" ADDRESS %d%c DATA TYPE:", " Select the type of data for this address.  "};
    } else {
        // The two headings differ only in the blank after the colon on page 11.
        entry->lines = {page == 10 ? " MAIL DROP FOR ADDRESS %d%c:" : " MAIL DROP FOR ADDRESS %d%c: ",
                        " Specify if MAIL DROP or NORMAL paging. "};
    }
    return true;
}

// Page 7 covers messages 1 to 6 and page 8 messages 7 to 10. The function is called for these two
// pages only, so a page other than 7 is taken as 8.
bool preset_entry(int page, int field, HelpEntry* entry) {
    const int count = page == 7 ? 6 : 4;
    if (field < 0 || field >= count) return false;
    // Turns the field number into the message number: field 2 of page 7 gives 1 + 2 = 3, field 3
    // of page 8 gives 7 + 3 = 10.
    const int message = (page == 7 ? 1 : 7) + field;
    entry->number = message;
    // The code reads as two digits "0n"; message 10 shows a blank cell before it.
    entry->character = message == 10 ? 0 : '0';
    // The number appears twice, in the heading and in the code. Message 3 prints '0' and then 3,
    // so its code reads 03; for message 10 the number supplies both digits itself.
    entry->lines = {" PRESET MESSAGE %d: ", " Enter a 16 character message that will be displayed when the  ",
                    " Preset Message Code %c%d is sent to the pager.  "};
    return true;
}

// Covers the pages whose texts follow a pattern by field. It is tried last, so a false result here
// means that there is no text at all.
bool generated_entry(int page, int field, HelpEntry* entry) {
    switch (page) {
    case 2:
    case 3:
    case 10:
    case 11: return address_entry(page, field, entry);
    case 7:
    case 8: return preset_entry(page, field, entry);
    default: return false;
    }
}

// Writes the entry only on a hit, so find_help_text can hand the same record to one search after
// another. If a table held two entries for the same field, the earlier one would be used.
bool find_in(std::span<const HelpEntry> table, int page, int field, HelpEntry* entry) {
    for (const HelpEntry& candidate : table) {
        // Field numbers start again on each page, so neither number identifies a text by itself.
        if (candidate.page == page && candidate.field == field) {
            *entry = candidate;
            return true;
        }
    }
    return false;
}

// Prints one line, putting the entry's number for %d and its character for %c.
void print_template(const char* text, const HelpEntry& entry) {
    // Reading p[1] stays inside the string: p[0] is not the terminator, so p[1] is at worst the
    // terminator itself.
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            con::cprintf("%d", entry.number);
            // Moves from the percent sign to its letter; the loop's own increment then steps past
            // the letter.
            ++p;
        } else if (p[0] == '%' && p[1] == 'c') {
            // A character of 0 is sent as well, not skipped, so the place of %c is not dropped
            // from the output for addresses without a letter.
            con::putch(entry.character);
            ++p;
        } else {
            // The cast keeps codes above 127 from turning negative where char is signed. A percent
            // sign before any other letter also lands here and is printed as it stands.
            con::putch(static_cast<unsigned char>(*p));
        }
    }
}

void print_entry(const HelpEntry& entry) {
    // The lines are counted first because the loop has to know which one is last. Counting ends at
    // the first null or when the array is full.
    std::size_t count = 0;
    while (count < entry.lines.size() && entry.lines[count] != nullptr) ++count;
    for (std::size_t i = 0; i < count; ++i) {
        print_template(entry.lines[i], entry);
        const bool last = i + 1 == count;
        // last_end, when set, replaces line_end after the final line only. Page 5 shows both uses:
        // field 1 sets line_end and so changes the ending of all three lines, while field 4 sets
        // last_end and changes only that of its second.
        con::cputs(last && entry.last_end != nullptr ? entry.last_end : entry.line_end);
    }
}

}  // namespace

// entry may be null when the caller only asks whether a text exists.
bool find_help_text(int page, int field, HelpEntry* entry) {
    // A table hit overwrites the whole record, but the generated texts fill in only number,
    // character and lines, so page and field are set here.
    HelpEntry found{.page = page, .field = field};
    // The && chain stops at the first search that succeeds, so a later one cannot overwrite the
    // result. Page 5, field 0 is neither in common_texts nor generated, so it has a text only if
    // the family table holds one.
    if (!find_in(family_help_texts(), page, field, &found) && !find_in(common_texts, page, field, &found) &&
        !generated_entry(page, field, &found))
        return false;
    // Copied only after a hit; when the result is false, the caller's record is unchanged.
    if (entry != nullptr) *entry = found;
    return true;
}

// The field number may also be a dialogue step: page 13 passes 4 while it asks for the supervisor
// password, and page 15 passes 1 and 2 for its two password steps.
void mess_area(int page, int field) {
    con::TextInfo saved{};
    // Must come before the window call below, which replaces the values being saved.
    con::gettextinfo(&saved);
    con::window(message_left, message_top, message_right, message_bottom);
    // Clearing does not depend on the search, so a field without a text shows an empty area
    // instead of the previous field's help. No colours are set here; the area takes those active
    // at the call.
    con::clrscr();
    HelpEntry entry;
    if (find_help_text(page, field, &entry)) print_entry(entry);
    // Callers position their output relative to their own window, so without this step their next
    // field would be drawn inside the message area. Only the four edges are put back, not the
    // cursor position, so callers must place the cursor again before printing.
    con::window(saved.winleft, saved.wintop, saved.winright, saved.winbottom);
}
