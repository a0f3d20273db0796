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
// when it cannot be read or is malformed; `state` is then unchanged. A seed
// may leave memory areas out (the factory contents fill them); every area
// given must have its size (system data 56 bytes, 12 messages of 16, the
// clock 3), and every finished pager of a batch must have them all.
bool load_state(const std::string& path, SimState& state, std::string& error);

// Writes the whole state, replacing the file atomically: a new file of a
// name of its own in the same folder (created exclusively, never through a
// link, readable by its owner only), on the disk, renamed over the old one.
// False with a message on failure; no temporary file is left (and one that
// a signal interrupts is removed by files::remove_unfinished()).
bool save_state(const std::string& path, const SimState& state, Family family, int model,
                const PagerEngine& engine, std::string& error);

}  // namespace sim
