/*
 * Turns pager memory into JSON text and back, and replaces the state file on disk with the result.
 * Loading parses the whole file and builds a separate state, so the caller's copy is assigned only
 * after every check has passed; helpers report bad input by throwing, and load_state turns that
 * into its error text. Saving takes the memory from the given state and only the two logs from the
 * engine, so the caller must have brought the state up to date first. Family, model and logs are
 * written out but not restored by a load.
 */
#include "state_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "platform/files.h"

namespace sim {
namespace {

using nlohmann::json;

// Readable form of a message for the JSON; bytes outside 32..126 become dots, so it can't be
// turned back into the original. Loading uses "bytes" instead.
std::string shown_text(const std::array<std::uint8_t, 16>& bytes) {
    std::string t;
    for (const std::uint8_t b : bytes) t += (b >= 32 && b < 127) ? static_cast<char>(b) : '.';
    return t;
}

json memory_json(const PagerMemory& m) {
    json messages = json::array();
    for (std::size_t n = 0; n < m.messages.size(); ++n)
        messages.push_back({{"address", 0x40 + 16 * static_cast<int>(n)},
                            {"text", shown_text(m.messages[n])},
                            {"bytes", m.messages[n]}});
    // Stored as numbers because a JSON string must be valid UTF-8, which arbitrary password bytes
    // need not be. The cast to unsigned keeps a byte such as 0xE9 as 233 where char is signed.
    json password = json::array();
    for (const char c : m.password) password.push_back(static_cast<unsigned char>(c));
    std::string hex;
    for (const std::uint8_t b : m.system) {
        // Room for a space, two digits and the terminating zero; only the first byte goes without
        // the space.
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

// N comes from the destination array, so the length check follows the memory layout. Elements are
// written as they are checked, so a throw can leave `out` partly filled.
template <std::size_t N>
void read_bytes(const json& j, const char* what, std::array<std::uint8_t, N>& out) {
    if (!j.is_array() || j.size() != N)
        throw std::runtime_error(std::string(what) + ": " + std::to_string(N) + " bytes expected");
    for (std::size_t i = 0; i < N; ++i) {
        const int v = j[i].get<int>();
        if (v < 0 || v > 255) throw std::runtime_error(std::string(what) + ": byte out of range");
        out[i] = static_cast<std::uint8_t>(v);
    }
}

// A pager's memory. A seed may leave areas out (the factory contents fill
// them); a whole memory (a finished pager of a batch, which pagersim always
// writes whole) must have every area, each of its size.
PagerMemory memory_from(const json& j, bool whole = false) {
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
        // Records are placed by position in the list; their "address" and "text" are not
        // consulted.
        for (std::size_t n = 0; n < ms.size(); ++n) read_bytes(ms[n].at("bytes"), "messages", m.messages[n]);
    }
    if (j.contains("password")) {
        const json& p = j.at("password");
        // Two forms are accepted: a plain string, handy in a hand-written seed, and the list of
        // byte values that memory_json writes.
        if (p.is_string()) {
            m.password = p.get<std::string>();
        } else {
            for (const json& b : p) m.password += static_cast<char>(b.get<int>() & 0xFF);
        }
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

// A write may take only part of the text, so this continues from `done` until all is out. An
// interrupted call is retried; a result of zero counts as failure, which keeps the loop from
// spinning.
bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool load_state(const std::string& path, SimState& state, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    try {
        const json j = json::parse(in);
        SimState loaded;
        loaded.memory = memory_from(j.at("pager"));
        if (j.contains("programmed")) {
            const json& done = j.at("programmed");
            if (!done.is_array()) throw std::runtime_error("programmed: a list of pagers expected");
            for (std::size_t n = 0; n < done.size(); ++n) {
                // The inner catch adds the pager's position, counted from 1, before the outer one
                // adds the path.
                try {
                    loaded.programmed.push_back(memory_from(done[n], true));
                } catch (const std::exception& e) {
                    throw std::runtime_error("programmed pager " + std::to_string(n + 1) + ": " + e.what());
                }
            }
        }
        state = std::move(loaded);
        return true;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

bool save_state(const std::string& path, const SimState& state, Family family, int model,
                const PagerEngine& engine, std::string& error) {
    json programmed = json::array();
    for (const PagerMemory& m : state.programmed) programmed.push_back(memory_json(m));
    const json j = {{"family", family == Family::wide ? "wide" : "alpha"},
                    {"model", model},
                    {"pager", memory_json(state.memory)},
                    {"received", log_json(engine.received)},
                    {"faults", log_json(engine.faults)},
                    {"programmed", programmed}};
    const std::string text = j.dump(2) + "\n";
    // The file holds the pager password: readable by its owner only. The
    // new file has a name of its own, never a planted one or a link.
    std::string temp;
    const int fd = files::create_beside(path, files::Access::owner_only, temp);
    if (fd < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = write_all(fd, text);
    // The call stands before `&& ok` so that it runs even after a failed write; likewise the close
    // below, which would otherwise leak the descriptor.
    ok = files::sync_to_disk(fd) && ok;
    ok = ::close(fd) == 0 && ok;
    // After a failed write, sync or close the rename is not attempted, so the old file stays in
    // place.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        files::finished_with(temp);
        return false;
    }
    files::finished_with(temp);
    return true;
}

}  // namespace sim
