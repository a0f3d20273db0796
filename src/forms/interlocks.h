// The interlocks between the alert options, the address display of page 1 and
// the stores of the receive-inhibition codes. The setters are the store
// routines of page-4 toggles and page-14 text fields.
#pragma once

#include <cstdint>
#include <string>

#include "forms/option_labels.h"

// Prints id at (x, y) of the current window as seven digits with leading
// zeros, or "-------" when it is 4194296 or more (no address set).
void print_ids(int bkgnd, int frgnd, int x, int y, std::uint32_t id);
// The text print_ids prints.
std::string address_text(std::uint32_t id);
// Redraws page 1's six addresses and four subaddress letters in the form colours.
void update_ids(LabelTable toggle_ary);

// Primary and secondary option alert: force the dependent settings, then store.
int set_nordn(int i);
int set_nordm(int i);
// The secondary option alert 1..13 (12 and 13 share one code and differ in
// the extension flag). In alphaedit it is the plain decoded value 1..11.
int rd_ndevm();

// Dependent settings: refused with error 15 (returning the current primary or
// secondary value, nothing stored) when the option alert does not allow them.
int set_arn(int i);
int set_arm(int i);
int set_memalt(int i);  // alphaedit: 0-based value
int set_dspm(int i);

// Receive-inhibition codes: convert the edit string and store it; a refused
// code shows error 12 and returns the negative result.
int set_soh();
int set_hed();
int set_inh();
int set_can();
int set_stx();
