/*
 * Turns text of unknown encoding into something an output can carry. Both public functions walk
 * the bytes and ask utf8_length at each position: a valid sequence is handled whole, and a byte
 * that starts none is converted alone, after which the walk resumes at the very next byte.
 */
#include "cli/stored_text.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at `at` (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0.
std::size_t utf8_length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // A continuation byte, C0, C1 or anything above F4 cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string utf8_for_json(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_length(text, at);
        if (length > 0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        const auto latin1 = static_cast<unsigned char>(text[at++]);  // 0x80..0xFF
        // The two-byte form covers all of 0x80 to 0xFF: E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (latin1 >> 6));
        out += static_cast<char>(0x80 | (latin1 & 0x3F));
    }
    return out;
}

std::string printable(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_length(text, at);
        const auto c = static_cast<unsigned char>(text[at]);
        // U+0080 to U+009F are valid UTF-8 as C2 80 to C2 9F, yet terminals may obey them as
        // controls.
        const bool c1_control = c == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if ((length > 1 && !c1_control) || (length == 1 && c >= 0x20 && c != 0x7F && c != '\\')) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        if (c == '\\') {
            // Doubling keeps a stored backslash apart from an escape made below.
            out += "\\\\";
            ++at;
            continue;
        }
        // Both bytes of a C1 control are escaped, so C2 85 gives \xC2\x85; otherwise one byte is,
        // so a line feed gives \x0A.
        for (std::size_t i = 0; i < (c1_control ? 2 : 1); ++i) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at++]));
            out += escaped;
        }
    }
    return out;
}
