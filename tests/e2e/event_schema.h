// A --json run's standard output held against the event schema of the
// repository (doc/events.schema.json) by the schema checker of the tests.
#pragma once

#include <fstream>
#include <string>

#include "command_line.h"

namespace e2e {

// Empty when every line is an event the schema accepts and the last, only
// the last, is the end object; else what is wrong.
inline std::string event_schema_problems(const std::string& output, const std::string& scratch_dir) {
    const std::string path = scratch_dir + "/events.jsonl";
    std::ofstream(path, std::ios::binary) << output;
    const CommandRun check = run_command({"/usr/bin/python3", EVENT_CHECKER, EVENT_SCHEMA, path});
    return check.status == 0 ? "" : check.out + check.err + "(output:\n" + output + ")";
}

}  // namespace e2e
