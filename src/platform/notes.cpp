#include "platform/notes.h"

#include <algorithm>
#include <cerrno>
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

void write_one(std::FILE* out, const std::string& text) {
    std::fprintf(out, "%s: %s\n", program_invocation_short_name, text.c_str());
}

}  // namespace

void hold() { held = true; }

void add(const std::string& text) {
    if (text.empty()) return;
    if (!held) {
        write_one(stderr, text);
        return;
    }
    std::vector<std::string>& texts = kept();
    if (texts.size() >= most_kept) return;
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

void write_out(std::FILE* out) {
    for (const std::string& text : kept()) write_one(out, text);
    std::fflush(out);
    kept().clear();
    held = false;
}

}  // namespace notes
