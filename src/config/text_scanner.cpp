/*
 * Splits a stream of characters into words, numbers and raw text. Characters pass from the source
 * through raw to get, which joins CR LF in DOS mode; the field readers use only get and unget. A
 * reader gives back the character that ended its field, so the next one starts exactly there. The
 * end is -1 throughout and is not given back.
 */
#include "config/text_scanner.h"

#include <cstdint>

namespace {

bool is_space(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}
bool is_blank(int ch) { return ch == ' ' || ch == '\t'; }
bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

int FileSource::next() {
    if (fp_ == nullptr || left_ == 0) return -1;
    --left_;
    const int ch = std::fgetc(fp_);
    return ch == EOF ? -1 : ch;
}

int TextScanner::raw() {
    if (lookahead_ >= 0) {
        const int ch = lookahead_;
        lookahead_ = -1;
        return ch;
    }
    return source_.next();
}

int TextScanner::get() {
    if (pushed_ >= 0) {
        const int ch = pushed_;
        pushed_ = -1;
        return ch;
    }
    const int ch = raw();
    if (!dos_text_ || ch != '\r') return ch;
    const int after = raw();
    if (after == '\n') return '\n';
    // Kept as a raw character, apart from pushed_, because it has still to be checked for a CR of
    // its own. In CR CR LF the first CR is returned alone, and the second then joins the LF as one
    // line end.
    lookahead_ = after;
    return ch;
}

void TextScanner::unget(int ch) {
    // There is one place only: a second unget before a get would overwrite the first.
    if (ch >= 0) pushed_ = ch;
}

void TextScanner::skip_space() {
    int ch = get();
    while (is_space(ch)) ch = get();
    unget(ch);
}

void TextScanner::skip_blanks() {
    int ch = get();
    while (is_blank(ch)) ch = get();
    unget(ch);
}

bool TextScanner::read_word(char* out, int max) {
    skip_space();
    return read_line_word(out, max) && out[0] != '\0';
}

bool TextScanner::read_line_word(char* out, int max) {
    skip_blanks();
    int n = 0;
    int ch = get();
    // A word longer than the room is cut: the rest of it is passed over, so
    // that it is not taken for the next field.
    for (; ch >= 0 && !is_space(ch); ch = get())
        if (n < max) out[n++] = static_cast<char>(ch);
    unget(ch);
    out[n] = '\0';
    return true;
}

bool TextScanner::read_int(int width, int& value) {
    skip_space();
    int used = 0;
    bool negative = false;
    int ch = get();
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        ++used;
        // The sign uses up width: with width 2, "-12" gives -1 and leaves the 2.
        ch = (width <= 0 || used < width) ? get() : -1;
    }
    // Modulo 2^16 throughout, like the 16-bit number it goes into.
    std::uint16_t v = 0;
    int digits = 0;
    while (is_digit(ch)) {
        v = static_cast<std::uint16_t>(v * 10u + static_cast<unsigned>(ch - '0'));
        ++digits;
        ++used;
        if (width > 0 && used >= width) {
            // The digit that filled the width is used up, so -1 makes the unget below do nothing.
            ch = -1;
            break;
        }
        ch = get();
    }
    unget(ch);
    if (digits == 0) return false;
    if (negative) v = static_cast<std::uint16_t>(0u - v);
    // 40000 comes out as 40000 - 65536 = -25536.
    value = static_cast<std::int16_t>(v);
    return true;
}

bool TextScanner::read_digits(int width, unsigned long& value) {
    skip_space();
    if (width < 1) width = 1;
    // Nine digits, at most 999999999, fit even a 32-bit unsigned long.
    if (width > 9) width = 9;
    unsigned long v = 0;
    int digits = 0;
    int ch = get();
    while (is_digit(ch)) {
        v = v * 10 + static_cast<unsigned long>(ch - '0');
        if (++digits == width) {
            ch = -1;
            break;
        }
        ch = get();
    }
    unget(ch);
    if (digits == 0) return false;
    value = v;
    return true;
}

int TextScanner::read_chars(char* out, int n) {
    int i = 0;
    for (; i < n; ++i) {
        const int ch = get();
        if (ch < 0) break;
        // No terminator is added, and in DOS mode a CR LF counts as one character.
        out[i] = static_cast<char>(ch);
    }
    return i;
}
