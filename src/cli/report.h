// How the subcommands speak: lines in words for people on standard output,
// or, with --json, one JSON object per event for machines (doc/events.schema.json
// describes them all), the last of every run {"event":"end","status":N}.
// Trouble goes to standard error as one line, and its words into the end
// object. Colour only on a terminal and only without NO_COLOR. A write to
// standard output that fails (a full disk, a reader gone) is noted, never
// fatal: the run ends with a message and its own status.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

class Report {
public:
    Report(const char* command, bool json);  // command: null for the program itself

    bool json() const { return json_; }
    // A line for people (nothing with --json).
    void line(const std::string& text) const;
    // An object for machines (nothing without --json).
    void event(const nlohmann::json& object) const;
    // "<program> <command>: <text>" on standard error, kept for the end
    // object. Returns status.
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

// True once a write to standard output has failed.
bool standard_output_lost();

// The end of a run: with --json the end object (the status and the last
// problem's words), then standard output written out and closed. When that
// fails, one line on standard error says so and a status of 0 becomes
// exit_output. Returns the status to exit with. `command` may be null.
int end_run(const char* command, int status, bool json);

// Text of the console's character set (code page 437) as UTF-8.
std::string utf8_from_cp437(const std::string& text);

// A CSV field, quoted when it holds a separator, a quote or a line end.
std::string csv_field(const std::string& field);
