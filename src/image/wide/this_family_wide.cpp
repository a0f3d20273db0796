/*
 * Makes wideedit's record the one that shared code reads through this_family().
 */
#include "image/family.h"

const PagerFamily& this_family() { return wide_pager_family; }
