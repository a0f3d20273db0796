// The pagersim state file (JSON): the pager's memory and password, what it
// received, the faults it saw, and the pagers a batch has finished.
#pragma once

#include "pager_engine.h"

#include <string>
#include <vector>

namespace sim {

struct SimState {
    PagerMemory memory = factory_memory();
    std::vector<PagerMemory> programmed;  // batch mode: finished pagers, oldest first
};

// Reads a state file (or a seed in the same format). False with a message
// when it cannot be read or is malformed; `state` is then unchanged.
bool load_state(const std::string& path, SimState& state, std::string& error);

// Writes the whole state, replacing the file atomically (a new file renamed
// over the old one). False with a message on failure.
bool save_state(const std::string& path, const SimState& state, Family family, int model,
                const PagerEngine& engine, std::string& error);

}  // namespace sim
