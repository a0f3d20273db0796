// The pager image: the one in-memory copy of everything the editor programs
// into a pager. The system data block, the clock record, the message wire
// images and the password buffers, plus the edit strings the screens edit.
//
// Every part is reachable under its own name (rom, timst, tei01, func01, ...),
// which refers into the single instance `pager_image`. Options are stored and
// read only through the encoders and decoders (addresses.h, options.h,
// inhibit_codes.h, texts.h); the link layer moves the wire images as they are.
#pragma once

#include <array>
#include <cstdint>

using EditText = std::array<char, 17>;          // 16 characters and a terminator
using WireText = std::array<std::uint8_t, 16>;  // 16 bytes as sent, no terminator
using CodeText = std::array<char, 4>;           // up to 3 decimal digits and a terminator

inline constexpr int rom_size = 56;

struct PagerImage {
    // System data block: entry i goes to offset i of the system data area.
    // Every entry holds a byte value 0 to 255.
    std::array<int, rom_size> rom = {0xB3, 0x62, 0x60, 0xCD, 0x65, 0x63, 0x3E, 0xC1, 0xF1,
                                     0x00, 0x00, 0x02, 0x02, 0x02, 0x02, 0x02, 0x11, 0x00,
                                     0xF0, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00,
                                     0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // addresses 1, 2
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,        // addresses 3, 4
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,        // addresses 5, 6
                                     0x00, 0x82, 0x00, 0x0F};
    // Clock record: weekday code, hours, minutes (filled just before sending).
    std::array<int, 3> timst = {0xFF, 0xFF, 0xFF};

    // Edit strings of preset messages 1 to 10 (only odd names), and an
    // eleventh one that only the factory defaults fill.
    EditText tei01 = blank_edit(), tei03 = blank_edit(), tei05 = blank_edit(), tei07 = blank_edit(),
             tei09 = blank_edit(), tei011 = blank_edit(), tei013 = blank_edit(), tei015 = blank_edit(),
             tei017 = blank_edit(), tei019 = blank_edit(), tei021 = blank_edit();
    // Wire images of preset messages 1 to 10; func011 is sent but never edited.
    WireText func01 = blank_wire(), func02 = blank_wire(), func03 = blank_wire(), func04 = blank_wire(),
             func05 = blank_wire(), func06 = blank_wire(), func07 = blank_wire(), func08 = blank_wire(),
             func09 = blank_wire(), func010 = blank_wire(), func011 = blank_wire();
    // Power-on message: edit string and wire image.
    EditText pwr01 = {'P', 'o', 'w', 'e', 'r', ' ', 'O', 'n', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'};
    WireText stp01 = blank_wire();
    // The password about to be sent (as typed) and as sent (upper case).
    std::array<char, 5> pas1 = {'\xFF', '\xFF', '\xFF', '\xFF', '\0'};
    std::array<std::uint8_t, 4> tlp1 = {0xFF, 0xFF, 0xFF, 0xFF};
    // The new pager password to write; empty when none.
    std::array<char, 5> pagerpsw = {};

    // Receive-inhibition codes as decimal text (entries 11 to 15 hold the bytes).
    CodeText stx_code = {}, can_code = {}, inh_code = {}, hed_code = {}, soh_code = {};

private:
    // Unprogrammed memory reads 0xFF.
    static constexpr EditText blank_edit() {
        EditText t{};
        for (int i = 0; i < 16; ++i) t[i] = '\xFF';
        return t;
    }
    static constexpr WireText blank_wire() {
        WireText t{};
        t.fill(0xFF);
        return t;
    }
};

// The image of this run.
extern PagerImage pager_image;

// Puts the image back to its start-up contents (before any defaults).
void reset_pager_image();

// The parts of the image under their own names.
inline auto& rom = pager_image.rom;
inline auto& timst = pager_image.timst;
inline auto& tei01 = pager_image.tei01;
inline auto& tei03 = pager_image.tei03;
inline auto& tei05 = pager_image.tei05;
inline auto& tei07 = pager_image.tei07;
inline auto& tei09 = pager_image.tei09;
inline auto& tei011 = pager_image.tei011;
inline auto& tei013 = pager_image.tei013;
inline auto& tei015 = pager_image.tei015;
inline auto& tei017 = pager_image.tei017;
inline auto& tei019 = pager_image.tei019;
inline auto& tei021 = pager_image.tei021;
inline auto& func01 = pager_image.func01;
inline auto& func02 = pager_image.func02;
inline auto& func03 = pager_image.func03;
inline auto& func04 = pager_image.func04;
inline auto& func05 = pager_image.func05;
inline auto& func06 = pager_image.func06;
inline auto& func07 = pager_image.func07;
inline auto& func08 = pager_image.func08;
inline auto& func09 = pager_image.func09;
inline auto& func010 = pager_image.func010;
inline auto& func011 = pager_image.func011;
inline auto& pwr01 = pager_image.pwr01;
inline auto& stp01 = pager_image.stp01;
inline auto& pas1 = pager_image.pas1;
inline auto& tlp1 = pager_image.tlp1;
inline auto& pagerpsw = pager_image.pagerpsw;
inline auto& stx_code = pager_image.stx_code;
inline auto& can_code = pager_image.can_code;
inline auto& inh_code = pager_image.inh_code;
inline auto& hed_code = pager_image.hed_code;
inline auto& soh_code = pager_image.soh_code;

// Preset messages 1 to 10 by number, for code that walks them in order:
// preset_edit(n) is the edit string, preset_wire(n) the wire image (n = 1..10).
EditText& preset_edit(int n);
WireText& preset_wire(int n);
