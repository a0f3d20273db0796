// Table-driven checks shared by both families' codec tests: each encoder with
// its valid arguments, the bits it may change, and its decoder.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct OwnedBits {
    int entry;
    int mask;
};

struct EncoderCase {
    const char* name;
    int (*encode)(int);
    int first, last;  // valid arguments
    std::vector<OwnedBits> owned;
    int (*decode)();       // reads the stored index back on any image; null if not
    int result_shift = 0;  // the encoder returns argument + result_shift
};

// The encoders both families have with the same arguments.
std::vector<EncoderCase> common_encoder_cases();

// What the shared tests expect of the family under test.
struct TestFamily {
    int subaddress_base;  // rma3..rma6 result for function bits 0
};
extern const TestFamily test_family;

// 56-entry images that are not all zero: all-zero, all-ones and random ones.
std::vector<std::array<int, 56>> background_images();

// Runs every case over every background: valid arguments change only the
// owned bits and return their index (and decode back when a decoder is
// given); invalid arguments return -1 and change nothing.
void check_encoders(const std::vector<EncoderCase>& cases);

// The exact effect of one store: each named entry becomes
// (entry AND NOT clear) OR set, every other entry stays as it was.
struct EntryEffect {
    int entry;
    int clear;
    int set;
};

void check_exact_effect(const char* name, int (*encode)(int), int d, const std::vector<EntryEffect>& effects);

// The system data block factory defaults leave over a start-up image: entries
// 0 to 9 as given, the standard codes, address 1 = 8, addresses 2 to 6 clear,
// entry 53 as given and the start-up checksum byte.
std::array<int, 56> default_block(const std::array<int, 10>& head, int entry53);

// A decoder and the index it must give on the current image.
struct DecodedOption {
    const char* name;
    int (*decode)();
    int index;
};

void expect_decoded(const std::vector<DecodedOption>& options);
