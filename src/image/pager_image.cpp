/*
 * Holds the one image instance and maps message numbers 1 to 10 onto its separately named members.
 */
#include "image/pager_image.h"

#include <stdexcept>

PagerImage pager_image;

// Assigns in place, so the references declared in the header stay bound to the same object.
void reset_pager_image() { pager_image = PagerImage{}; }

EditText& preset_edit(int n) {
    static constexpr EditText PagerImage::*edits[10] = {
        &PagerImage::tei01,  &PagerImage::tei03,  &PagerImage::tei05,  &PagerImage::tei07,
        &PagerImage::tei09,  &PagerImage::tei011, &PagerImage::tei013, &PagerImage::tei015,
        &PagerImage::tei017, &PagerImage::tei019};
    if (n < 1 || n > 10) throw std::out_of_range("preset message number");
    // The table is zero-based while messages count from 1: n = 3 picks tei05.
    return pager_image.*edits[n - 1];
}

WireText& preset_wire(int n) {
    static constexpr WireText PagerImage::*wires[10] = {
        &PagerImage::func01, &PagerImage::func02, &PagerImage::func03, &PagerImage::func04,
        &PagerImage::func05, &PagerImage::func06, &PagerImage::func07, &PagerImage::func08,
        &PagerImage::func09, &PagerImage::func010};
    if (n < 1 || n > 10) throw std::out_of_range("preset message number");
    return pager_image.*wires[n - 1];
}
