/*
 * Binds the common code's family lookup to the alphaedit descriptor.
 */
#include "image/family.h"

const PagerFamily& this_family() { return alpha_pager_family; }
