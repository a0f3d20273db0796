// What a batch on several cradles shows while it runs: on a terminal, one
// status line per cradle redrawn in place (port, pager, address 1, step,
// progress bar, result); without a terminal, one line per event naming the
// cradle; with --json, one JSON object per event with "cradle".
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One pager a cradle was given.
struct GangPager {
    int pager = 0;
    std::int32_t address1 = 0;
    std::string port;
    std::string why;  // why it failed; empty when it passed
};

// Where a cradle is in the batch.
enum class CradleState {
    starting,     // its worker is opening the port
    waiting,      // for a pager in the cradle
    programming,  // the pager it was given
    passed,       // its last pager
    failed,       // its last pager (why says why)
    done,         // the batch needs no more of it
    out,          // out of the batch (out says why)
    stopped,      // by a signal
};

struct CradleStatus {
    std::string port;
    int pager = 0;  // the pager in the cradle now (0: none)
    std::int32_t address1 = 0;
    std::string step;    // the step under way or last ended
    int steps_done = 0;  // of the pager now in the cradle
    int steps_total = 6;
    CradleState state = CradleState::starting;
    std::string why;        // why its last pager failed
    int stopped_pager = 0;  // the pager under way when it was stopped (0: none)
    int passed = 0;
    std::vector<GangPager> failed;
    std::string out;  // why it left the batch (empty while it is in it)
    bool ended = false;
};

// The cradle's state in words: "waiting for a pager", "FAILED: ...".
std::string state_text(const CradleStatus& cradle);

class GangDisplay {
public:
    enum class Mode { status_lines, event_lines, json };
    // status_lines needs a terminal on standard error.
    static Mode mode_for(bool json);
    GangDisplay(Mode mode, std::vector<CradleStatus>& cradles);

    // Cradle `index` changed: `text` says how for people, `event` for machines.
    void changed(std::size_t index, const std::string& text, nlohmann::json event);
    // A line about the whole batch.
    void note(const std::string& text, const nlohmann::json& event);

    // A cradle's status line as a terminal `width` columns wide shows it:
    // the port by its last component, and the parts that do not fit left
    // out (the step, then the progress bar, then the counts), so that the
    // line never wraps.
    std::string status_line(const CradleStatus& cradle, std::size_t width) const;

private:
    void redraw();

    Mode mode_;
    std::vector<CradleStatus>& cradles_;
    bool drawn_ = false;
};
