#include "platform/notes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace notes {
namespace {

// A program that keeps failing the same way says so once; a bound keeps a
// long session of different failures from growing without end.
constexpr std::size_t most_kept = 16;

bool held = false;

std::vector<std::string>& kept() {
    static std::vector<std::string> texts;
    return texts;
}

void write_at_exit() {
    if (!held) write_out(stderr);
}

}  // namespace

void add(const std::string& text) {
    // The list first: it must outlive the exit hook, which runs first.
    std::vector<std::string>& texts = kept();
    static const bool at_exit = std::atexit(write_at_exit) == 0;
    (void)at_exit;
    if (text.empty() || texts.size() >= most_kept) return;
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

void forget(const std::string& text) {
    std::vector<std::string>& texts = kept();
    texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
}

void write_out(std::FILE* out) {
    for (const std::string& text : kept())
        std::fprintf(out, "%s: %s\n", program_invocation_short_name, text.c_str());
    std::fflush(out);
    kept().clear();
    held = false;
}

void hold() { held = true; }

}  // namespace notes
