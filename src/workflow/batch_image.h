// The batch settings and the image: a batch starts from the addresses the
// image holds, and the addresses dealt to each pager are written back into
// the image before the pager is programmed from it.
#pragma once

#include "workflow/address_advance.h"
#include "workflow/address_dealer.h"

// Start values of a batch: one pager, step 1, no marks, the six addresses
// of the image (an empty slot becomes 0).
void init_pgm_info(pgm_info* pinfo);

// Writes the six ids back into the image through the address encoders.
void store_ids_in_image(const pgm_info* pinfo);
// The same for the addresses the dealer gave a pager.
void store_ids_in_image(const DealtPager& dealt);
