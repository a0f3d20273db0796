#include "platform/notes.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace notes {
namespace {

// A program that keeps failing the same way says so once; a bound keeps a
// long session of different failures from growing without end.
constexpr std::size_t most_kept = 16;

std::vector<std::string>& kept() {
    static std::vector<std::string> texts;
    return texts;
}

}  // namespace

void add(const std::string& text) {
    std::vector<std::string>& texts = kept();
    if (text.empty() || texts.size() >= most_kept) return;
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

void write_out(std::FILE* out) {
    for (const std::string& text : kept())
        std::fprintf(out, "%s: %s\n", program_invocation_short_name, text.c_str());
    std::fflush(out);
    kept().clear();
}

}  // namespace notes
