// How the subcommands speak: lines in words for people on standard output,
// or, with --json, one JSON object per event or result for machines. Trouble
// goes to standard error as one line (and, with --json, also as an "error"
// object). Colour only on a terminal and only without NO_COLOR.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class Report {
public:
    Report(const char* command, bool json);

    bool json() const { return json_; }
    // A line for people (nothing with --json).
    void line(const std::string& text) const;
    // An object for machines (nothing without --json).
    void event(const nlohmann::json& object) const;
    // "<program> <command>: <text>" on standard error; with --json also
    // {"event":"error","message":text,"status":status}. Returns status.
    int problem(const std::string& text, int status) const;

    // A verdict word, green or red when colour is on.
    std::string good(const std::string& word) const;
    std::string bad(const std::string& word) const;

private:
    std::string paint(const char* colour, const std::string& word) const;
    const char* command_;
    bool json_;
    bool colour_;
};

// Text of the console's character set (code page 437) as UTF-8.
std::string utf8_from_cp437(const std::string& text);

// A CSV field, quoted when it holds a separator, a quote or a line end.
std::string csv_field(const std::string& field);
