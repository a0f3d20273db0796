// Comparing what was sent to a pager with what it gives back, in the words
// of the editor's pages.
#pragma once

#include "image/pager_image.h"

#include <string>
#include <vector>

// One difference between the memory sent and the memory read back.
struct Mismatch {
    std::string field;  // where the user edits it: "Page 1, ADDRESS 3", "Page 7, PRESET MESSAGE 04"
    std::string sent;
    std::string read;
};

// Every difference between the system data block (entries 0 to 55), the
// power-on message and preset messages 1 to 10 of `sent` and of `read`. A
// field whose decoded value differs is named once by its field; a differing
// byte that no named field explains is named by its entry. Empty when the
// two agree. The image in use is left as it was.
std::vector<Mismatch> compare_pager_memory(const PagerImage& sent, const PagerImage& read);
