// The help text of every form field, shown in the message area below the form.
#pragma once

// The message area (screen coordinates): 75 columns by 6 rows.
inline constexpr int message_left = 3, message_top = 16, message_right = 77, message_bottom = 21;

// Clears the message area and prints the help of field `field` of page `page`
// in the current colours. A pair without a text leaves the area blank. The
// caller's text window is kept; the cursor is not restored.
void mess_area(int page, int field);
