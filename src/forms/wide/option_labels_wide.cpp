#include "forms/option_labels.h"

// Secondary 12 and 13 exist only in pagers of this family; the page offers 1 to 11.
const char* const secondary[13] = {"Secondary 1 ", "Secondary 2 ", "Secondary 3 ", "Secondary 4 ",
                                   "Secondary 5 ", "Secondary 6 ", "Secondary 7 ", "Secondary 8 ",
                                   "Secondary 9 ", "Secondary 10", "Secondary 11", "Secondary 12",
                                   "Secondary 13"};
const int secondary_count = 13;
