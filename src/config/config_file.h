// Configuration files: the whole pager configuration as 21 fixed-width DOS
// text lines. The writer reads the image only through the decoders, the
// reader changes it only through the encoders.
//
//  1     version text, CR LF CR
//  2     addresses 1..6 (7 digits each) with the subaddresses of 3..6 (1 digit)
//  3     58 option values, one digit each, two for position 35
//  4     power-on message (16 characters)
//  5-14  preset messages 1..10 (16 characters each)
//  15    new write password (4 characters, or empty)
//  16-20 inhibition codes SOH, INH, HED, STX, CAN (3 characters each)
//  21    "-1", no line end
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "config/text_scanner.h"

// One option of line 3: its decoder and encoder, its width (1 or 2 digits),
// and what is taken off the file's value before it reaches the encoder.
struct ConfigOption {
    int (*read)();
    int (*store)(int);
    int width;
    int store_offset;
};

inline constexpr int config_option_count = 58;

// The options of line 3 whose codec differs between the families, by
// position; every other position is the same in both.
struct FamilyConfigOptions {
    ConfigOption escalation;       // 6
    ConfigOption alert_frequency;  // 7
    ConfigOption alert_mode;       // 8
    ConfigOption low_frequency;    // 9
    ConfigOption low_mode;         // 10
    ConfigOption range_indicator;  // 11
    ConfigOption prompt_time;      // 19
    ConfigOption secondary_alert;  // 35, two digits
    ConfigOption primary_alert;    // 36
    ConfigOption low_secondary;    // 37
    ConfigOption low_primary;      // 38
    ConfigOption printout;         // 51
    ConfigOption language;         // 54
};

// Line 3 in order, with the family's options in their places.
std::array<ConfigOption, config_option_count> make_config_options(const FamilyConfigOptions& family);

// A one-digit option whose encoder takes `first` for the file's first value
// (1, or 0 where the family's encoder counts from 0).
constexpr ConfigOption one_digit(int (*read)(), int (*store)(int), int first = 1) {
    return {read, store, 1, 1 - first};
}

// The family's configuration file: its options in order. Its names and
// subaddress count are in the family's descriptor (image/family.h).
struct ConfigFamily {
    std::span<const ConfigOption> options;  // line 3, in order
};

const ConfigFamily& config_family();

// The file's three parts, as the progress lines count them: lines 1-3,
// lines 4-15, lines 16-21.
inline constexpr int config_step_count = 3;

// The bytes of part `step` (0..2) of the file for the current image.
std::string format_config_part(const ConfigFamily& family, int step);
// The whole file.
std::string format_config(const ConfigFamily& family = config_family());

// True when the file of the current image holds a password (line 15).
bool config_holds_password();

// The text of a configuration file with line 15, the write password, made
// empty; `had_password` tells whether it held one. A text too short to
// reach line 15 is given back as it is.
std::string config_without_password(const std::string& text, bool& had_password);

// Called as each part of a load or save begins (complete = false) and when it
// has been read or written whole (complete = true).
using ConfigStepReport = void (*)(int step, bool complete);

// Reads a configuration into the image, version text and edit strings. The
// reader stops at the first field it cannot read (a short or malformed
// file) and keeps what it read up to there. Returns the number of parts read
// whole (0..3).
int read_config(TextScanner& in, const ConfigFamily& family = config_family(),
                ConfigStepReport report = nullptr);

// The same from a memory buffer read as DOS text (for tests and the fuzzer).
int read_config_text(const void* data, std::size_t size);
