/*
 * Converts the simulator's state to JSON text and back. Saving renders each pager with
 * memory_json, and loading rebuilds it with memory_from, so the keys and shapes of these two must
 * change together. Helpers on the loading side report bad input by throwing, and load_state turns
 * each exception into its error message. The family, the model and the two logs are written but
 * not read back by load_state.
 */
#include "state_file.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "platform/files.h"

namespace sim {
namespace {

using nlohmann::json;

// A pager's memory is a few kilobytes of JSON; a batch of programmed ones
// many times that.
constexpr std::size_t state_file_cap = 16 * 1024 * 1024;

// Printable ASCII (32 to 126) is kept and other bytes become dots, so 0x41 0x00 shows as "A.".
// This loses data, which is why memory_from reads "bytes" and ignores "text".
std::string shown_text(const std::array<std::uint8_t, 16>& bytes) {
    std::string t;
    for (const std::uint8_t b : bytes) t += (b >= 32 && b < 127) ? static_cast<char>(b) : '.';
    return t;
}

json memory_json(const PagerMemory& m) {
    json messages = json::array();
    // The address is informative and appears in decimal: record 2 gets 0x40 + 32 = 96. On loading,
    // only the position in the list decides the record.
    for (std::size_t n = 0; n < m.messages.size(); ++n)
        messages.push_back({{"address", 0x40 + 16 * static_cast<int>(n)},
                            {"text", shown_text(m.messages[n])},
                            {"bytes", m.messages[n]}});
    // Numbers rather than a string, because dump() throws on text that is not valid UTF-8. The
    // unsigned cast keeps a byte such as 0xE9 at 233 instead of a negative number.
    json password = json::array();
    for (const char c : m.password) password.push_back(static_cast<unsigned char>(c));
    std::string hex;
    for (const std::uint8_t b : m.system) {
        // Room for a space, two digits and the terminating null.
        char h[4];
        std::snprintf(h, sizeof h, hex.empty() ? "%02X" : " %02X", b);
        hex += h;
    }
    return {{"system_data", m.system},
            {"system_data_hex", hex},
            {"messages", messages},
            {"clock", m.clock},
            {"password", password},
            {"wrong_password_attempts", m.wrong_attempts},
            {"locked_for_good", m.locked_for_good}};
}

template <std::size_t N>
void read_bytes(const json& j, const char* what, std::array<std::uint8_t, N>& out) {
    if (!j.is_array() || j.size() != N)
        throw std::runtime_error(std::string(what) + ": " + std::to_string(N) + " bytes expected");
    for (std::size_t i = 0; i < N; ++i) {
        // Read as int before narrowing, so that 256 is refused instead of wrapping to 0.
        const int v = j[i].get<int>();
        if (v < 0 || v > 255) throw std::runtime_error(std::string(what) + ": byte out of range");
        out[i] = static_cast<std::uint8_t>(v);
    }
}

// A pager's memory. A seed may leave areas out (the factory contents fill
// them); a whole memory (a finished pager of a batch, which pagersim always
// writes whole) must have every area, each of its size.
PagerMemory memory_from(const json& j, bool whole = false) {
    // Areas absent from the JSON keep these factory contents.
    PagerMemory m = factory_memory();
    if (!j.is_object()) throw std::runtime_error("pager: object expected");
    if (whole)
        for (const char* area : {"system_data", "messages", "clock"})
            if (!j.contains(area)) throw std::runtime_error(std::string(area) + " missing");
    if (j.contains("system_data")) read_bytes(j.at("system_data"), "system_data", m.system);
    if (j.contains("clock")) read_bytes(j.at("clock"), "clock", m.clock);
    if (j.contains("messages")) {
        const json& ms = j.at("messages");
        if (!ms.is_array() || ms.size() != m.messages.size())
            throw std::runtime_error("messages: 12 records expected");
        for (std::size_t n = 0; n < ms.size(); ++n) read_bytes(ms[n].at("bytes"), "messages", m.messages[n]);
    }
    // Accepts a plain string, handy in a seed, or the list of byte values that memory_json writes.
    if (j.contains("password")) {
        const json& p = j.at("password");
        if (p.is_string()) {
            m.password = p.get<std::string>();
        } else {
            for (const json& b : p) m.password += static_cast<char>(b.get<int>() & 0xFF);
        }
        // The size counts bytes: a non-ASCII character in the string form takes two or more.
        if (!m.password.empty() && m.password.size() != 4)
            throw std::runtime_error("password: four characters or none");
    }
    m.wrong_attempts = j.value("wrong_password_attempts", 0);
    m.locked_for_good = j.value("locked_for_good", false);
    return m;
}

json log_json(const std::deque<std::string>& log) {
    return json(std::vector<std::string>(log.begin(), log.end()));
}

}  // namespace

bool load_state(const std::string& path, SimState& state, std::string& error) {
    std::string text;
    if (const int why = files::read_regular_file(path, state_file_cap, text); why != 0) {
        error = "cannot read " + path + ": " + files::read_failure_reason(why, state_file_cap);
        return false;
    }
    try {
        const json j = json::parse(text);
        SimState loaded;
        // "pager" is required, as at() throws without it; "programmed" may be absent.
        loaded.memory = memory_from(j.at("pager"));
        if (j.contains("programmed")) {
            const json& done = j.at("programmed");
            if (!done.is_array()) throw std::runtime_error("programmed: a list of pagers expected");
            for (std::size_t n = 0; n < done.size(); ++n) {
                try {
                    loaded.programmed.push_back(memory_from(done[n], true));
                } catch (const std::exception& e) {
                    // Adds the pager's number, counted from 1, so a fault in done[0] reads
                    // "programmed pager 1: clock missing" after the path.
                    throw std::runtime_error("programmed pager " + std::to_string(n + 1) + ": " + e.what());
                }
            }
        }
        // Reached only once everything has been accepted, which leaves the caller's state
        // untouched on failure.
        state = std::move(loaded);
        return true;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

bool save_state(const std::string& path, const SimState& state, Family family, int model,
                const PagerEngine& engine, std::string& error) {
    // Starts as an explicit array: a default json would be saved as null when no pager is
    // finished, and load_state would refuse it.
    json programmed = json::array();
    for (const PagerMemory& m : state.programmed) programmed.push_back(memory_json(m));
    const json j = {{"family", family == Family::wide ? "wide" : "alpha"},
                    {"model", model},
                    {"pager", memory_json(state.memory)},
                    {"received", log_json(engine.received)},
                    {"faults", log_json(engine.faults)},
                    {"programmed", programmed}};
    // The file holds the pager password: readable by its owner only.
    const std::string why = files::replace_with_text(path, j.dump(2) + "\n", files::Access::owner_only);
    if (!why.empty()) {
        error = "cannot replace " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace sim
