// A stand-in for the pager link in the dialogue tests: every routine that
// would touch the line logs its call and returns a scripted result, so the
// dialogue's steps, texts and results can be checked without a pager.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fake_link {

struct Line {
    int port_status = 0;                 // bit 15 set: the port does not answer
    std::deque<int> entry_results;       // one per entry(); 1 when the script is empty
    std::deque<int> password_replies;    // one per reply byte after a password frame; ACK when empty
    std::map<std::string, int> results;  // scripted result per routine name; 1 when missing
    std::map<std::string, std::function<void()>> effects;            // what a routine does to the image
    std::vector<std::string> calls;                                  // routine names in call order
    std::vector<std::array<std::uint8_t, 4>> sent_passwords;         // tlp1 at each password frame
    std::vector<std::array<std::uint32_t, 6>> programmed_addresses;  // the image's addresses at sysfwt
    std::vector<std::array<int, 3>> clock;  // weekday, hours, minutes given to the clock routines
    bool entry_stops_on_key = true;         // entry() returns -1 while a key is waiting
    std::function<void()> during_entry;     // runs at the start of every entry()
};

Line& line();
void reset();
int count(const std::string& routine);

}  // namespace fake_link
