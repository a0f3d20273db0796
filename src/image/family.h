// The pager family this program serves, as plain data: its models, names and
// files, and the few facts in which its pager memory differs. Each family
// defines `this_family` once (image/wide/family_wide.cpp,
// image/alpha/family_alpha.cpp); every layer reads its family facts here.
// A new model is one more row in its family's model table.
#pragma once

#include <span>
#include <string>

struct FamilyModel {
    int id;               // the model id (`pauid`) and its text on the command line
    int model_byte;       // the byte this pager reports in the entry handshake; 0: refused
    int baud;             // 512, 1200 or 2400
    int encoding_family;  // the `pajid` it selects; -1 when the family has none
    char menu_key;        // its digit in the model menu; 0 when the menu does not offer it
    const char* name;     // the model menu row, the frame's model line, the defaults menu
};

// The first argument the encoders of some options take for their first
// setting: 1, or 0 where the family's encoder counts from 0.
struct EncoderBases {
    int primary_alert;
    int escalation;
    int prompt_time;
    int range_indicator;
};

struct PagerFamily {
    const char* program_name;  // for --help and --version
    const char* menu_program;  // the family menu program, in the current directory
    std::span<const FamilyModel> models;
    bool unknown_model_is_error;  // a model id not in the table shows error 18 (else nothing)

    const char* default_file_name;  // the configuration file when no name is typed
    const char* file_extension;     // added to a typed configuration file name
    // A typed current password equal to this (any case) sends four zero bytes
    // instead; null when the family has no such code.
    const char* clear_password;

    // rma3..rma6 deliver subaddress A as this (0, or 1 when counted from 1).
    int subaddress_base;
    EncoderBases encoder_base;
    // Mail drop mode: plane bits per index 1..4 (bit 0 = first plane entry,
    // bit 1 = second, bit 2 = third) and the index of each of the 8 codes.
    int maildrop_codes[4];
    int maildrop_indices[8];
};

const PagerFamily& this_family();

// Each family's descriptor also under a name of its own, in a library that
// holds nothing else (pager_family_data_wide, pager_family_data_alpha), for
// a program around the editors that shows both families.
extern const PagerFamily wide_pager_family;
extern const PagerFamily alpha_pager_family;

// The model menu offers it, and the command line may give its id.
constexpr bool in_model_menu(const FamilyModel& m) { return m.menu_key != 0; }

// The ids of the models `family`'s model menu offers, in table order, for
// usage texts: "97, 100, 103".
std::string menu_model_ids(const PagerFamily& family, const char* separator = ", ");
// The model bytes `family`'s pagers report in the entry handshake, in table
// order: "97 or 100".
std::string reported_model_bytes(const PagerFamily& family, const char* separator = " or ");

// The model of this family with that id, or null.
const FamilyModel* find_model(int id);
// The first model of this family with that baud rate, or null.
const FamilyModel* model_with_baud(int baud);
// True when the entry handshake accepts this model byte.
bool is_family_model_byte(int byte);

// The encoding family (`pajid`) of the model `pauid` names, when it has one;
// any other id leaves pajid alone.
void use_model_encoding();
