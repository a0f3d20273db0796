// Formatted reading of the program's text files, character by character from
// a file or a memory buffer, never past the end of either. The field rules
// are those of the C stream functions the files were made for: white space
// before a field is skipped, number fields are width-limited (so they may
// follow each other without separators), and a field that cannot be read
// leaves the offending character for the next read.
#pragma once

#include <cstddef>
#include <cstdio>

// Where the characters come from; next() gives 0..255, or -1 at the end.
class CharSource {
public:
    virtual ~CharSource() = default;
    virtual int next() = 0;
};

class MemorySource : public CharSource {
public:
    MemorySource(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(data == nullptr ? 0 : size) {}
    int next() override { return pos_ < size_ ? data_[pos_++] : -1; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Reads an open stream, at most `limit` characters: the rest of a file
// longer than its layout can hold is never read (nor waited for), so no file
// keeps a reader going. A read error counts as the end.
class FileSource : public CharSource {
public:
    FileSource(std::FILE* fp, std::size_t limit) : fp_(fp), left_(limit) {}
    int next() override;

private:
    std::FILE* fp_;
    std::size_t left_;
};

// The most a settings or configuration file is read of: far more than
// either layout holds, even with every field padded by blanks and line ends.
inline constexpr std::size_t longest_text_file = 64 * 1024;

class TextScanner {
public:
    // dos_text: read as a DOS text-mode stream does, CR LF being one line end
    // (given as '\n'); a CR on its own stays a CR.
    TextScanner(CharSource& source, bool dos_text) : source_(source), dos_text_(dos_text) {}

    int get();           // one character, or -1 at the end
    void unget(int ch);  // gives back one character (not -1)

    // Skips white space (blank, tab, line ends, vertical tab, form feed).
    void skip_space();
    // Skips blanks and tabs only, stopping at a line end.
    void skip_blanks();

    // A word of non-blank characters after skip_space: the first `max`
    // characters go into out (terminated; at least max + 1 bytes), the rest of
    // the word is passed over. False, with out empty, when there is none.
    bool read_word(char* out, int max);
    // The same, but only on the current line: blanks before it are skipped and
    // an empty line gives an empty word (true) without consuming the line end.
    bool read_line_word(char* out, int max);

    // A signed decimal number after skip_space: an optional sign and digits,
    // `width` characters at most (width <= 0: no limit). The value is kept
    // modulo 2^16 as a signed 16-bit number. False when there are no digits.
    bool read_int(int width, int& value);
    // Digits only, `width` (1..9) at most, after skip_space.
    bool read_digits(int width, unsigned long& value);

    // Up to n characters as they are; returns how many were read before the end.
    int read_chars(char* out, int n);

private:
    int raw();
    CharSource& source_;
    bool dos_text_;
    int pushed_ = -1;     // a character given back by unget
    int lookahead_ = -1;  // a raw character read past a CR
};
