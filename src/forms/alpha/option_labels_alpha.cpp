/*
 * Defines blank-padded option labels, equal in width within each table so that a newly drawn label
 * fully covers the one before it.
 */
#include "forms/option_labels.h"

const char* const secondary[11] = {"Secondary 1 ", "Secondary 2 ", "Secondary 3 ", "Secondary 4 ",
                                   "Secondary 5 ", "Secondary 6 ", "Secondary 7 ", "Secondary 8 ",
                                   "Secondary 9 ", "Secondary 10", "Secondary 11"};
const int secondary_count = 11;

const char* const offon[2] = {"off", "on "};
