// The help text of every form field, shown in the message area below the form.
#pragma once

#include <array>
#include <span>

// The message area (screen coordinates): 75 columns by 6 rows.
inline constexpr int message_left = 3, message_top = 16, message_right = 77, message_bottom = 21;

// Clears the message area and prints the help of field `field` of page `page`
// in the current colours. A pair without a text leaves the area blank. The
// caller's text window is kept; the cursor is not restored.
void mess_area(int page, int field);

// One help text: its lines, printed from the top of the message area. In a
// line "%d" stands for `number` and "%c" for the character `character` (code
// 0 shows as a blank cell). Each line is followed by line_end, the last one
// by last_end when that is given.
struct HelpEntry {
    int page = 0;
    int field = 0;
    std::array<const char*, 6> lines{};  // unused lines are null
    int number = 0;
    int character = 0;
    const char* line_end = "\r\n";
    const char* last_end = nullptr;
};

// The help texts whose wording differs between the two programs (defined by
// each family). Looked up before the common texts.
std::span<const HelpEntry> family_help_texts();

// The entry shown for (page, field); false when the pair has no text.
bool find_help_text(int page, int field, HelpEntry* entry);
