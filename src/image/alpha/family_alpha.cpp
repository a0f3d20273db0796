// The alpha family: alphaedit.
#include "image/family.h"

#ifndef PAGER_CLEAR_PASSWORD
#error "PAGER_CLEAR_PASSWORD (four characters) comes from the build settings"
#endif

static_assert(sizeof(PAGER_CLEAR_PASSWORD) == 5, "the clear-password code has four characters");

namespace {

// The frame, the defaults and the dialogues know the 2400-baud model, but
// neither the command line nor the model menu can choose it.
constexpr FamilyModel alpha_models[] = {
    {.id = 98,
     .model_byte = 98,
     .baud = 512,
     .encoding_family = -1,
     .menu_key = '1',
     .name = "Tirovan 512  Baud KM9-50P"},
    {.id = 101,
     .model_byte = 101,
     .baud = 1200,
     .encoding_family = -1,
     .menu_key = '2',
     .name = "Tirovan 1200 Baud KM9-50R"},
    {.id = 104,
     .model_byte = 0,
     .baud = 2400,
     .encoding_family = -1,
     .menu_key = 0,
     .name = "Tirovan 2400 Baud KM9-50T"},
};

}  // namespace

constexpr PagerFamily alpha_pager_family{
    .program_name = "alphaedit",
    .menu_program = "MORVISK.EXE",
    .models = alpha_models,
    .unknown_model_is_error = false,
    .default_file_name = "convx.cf8",
    .file_extension = ".cf8",
    .clear_password = PAGER_CLEAR_PASSWORD,
    .subaddress_base = 1,
    // The encoders of these options count from 0.
    .encoder_base = {.primary_alert = 0, .escalation = 0, .prompt_time = 0, .range_indicator = 0},
    // Urgent call paging is 0, 1, 0 and only that.
    .maildrop_codes = {0b001, 0b101, 0b000, 0b010},
    .maildrop_indices = {3, 1, 4, -1, -1, 2, -1, -1},
};
