// The form pages as text: every field with its page, label and value as the
// pages show them, read from the pager image without drawing a screen (for
// printing and comparing configurations outside the editor).
#pragma once

#include <string>
#include <vector>

inline constexpr int form_page_count = 15;

struct ShownField {
    int page;           // 1..15
    std::string label;  // the label beside the field, both lines as one, without its ":" or " -"
    std::string value;  // the value text, trailing blanks dropped
};

// What page 1..15 is about ("Addresses", "Alert positions", ...).
const char* page_title(int page);

// Every field of every page of the current image, page by page, each page's
// fields in the order the editor visits them. Labels and values are in the
// console's character set (code page 437). A set new write password shows
// as "****", as the pages mask it.
std::vector<ShownField> shown_fields();
