// Primary and secondary option alert of the alpha family. Its primary
// encoder sets the related bits itself and counts its argument from 0.
#include "forms/fields_family.h"
#include "forms/interlocks.h"
#include "image/alpha/alpha_options.h"

int set_nordn(int i) { return nordn(i); }

int set_nordm(int i) {
    if (force_secondary_settings(i) < 0) return -1;
    return nordm(i);
}

int rd_ndevm() { return rnordm(); }
