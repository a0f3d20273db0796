// The wide-area family: wideedit.
#include "image/family.h"

namespace {

// A 2400-baud pager reports no model byte the handshake accepts; it is
// encoded like the 1200-baud model.
constexpr FamilyModel wide_models[] = {
    {.id = 97,
     .model_byte = 97,
     .baud = 512,
     .encoding_family = 97,
     .menu_key = '1',
     .name = "Vantoria 512  Baud KM9-51P"},
    {.id = 100,
     .model_byte = 100,
     .baud = 1200,
     .encoding_family = 100,
     .menu_key = '2',
     .name = "Vantoria 1200 Baud KM9-51R"},
    {.id = 103,
     .model_byte = 0,
     .baud = 2400,
     .encoding_family = 100,
     .menu_key = '3',
     .name = "Vantoria 2400 Baud KM9-51T"},
};

}  // namespace

constexpr PagerFamily wide_pager_family{
    .program_name = "wideedit",
    .menu_program = "KESTRAN.EXE",
    .models = wide_models,
    .unknown_model_is_error = true,
    .default_file_name = "convx.cfw",
    .file_extension = ".cfw",
    .clear_password = nullptr,
    .subaddress_base = 0,
    .encoder_base = {.primary_alert = 1, .escalation = 1, .prompt_time = 1, .range_indicator = 1},
    // Urgent call paging is 0, 1, 1; a pager's 0, 1, 0 also reads as urgent.
    .maildrop_codes = {0b001, 0b101, 0b000, 0b110},
    .maildrop_indices = {3, 1, 4, -1, -1, 2, 4, -1},
};
