#include "forms/page_view.h"

#include <cstring>

#include "forms/fields.h"
#include "image/pager_image.h"

namespace {

constexpr const char* titles[form_page_count] = {
    "Addresses",
    "Data types",
    "Data types",
    "Alert positions",
    "Message options",
    "Preset message options",
    "Preset messages",
    "Preset messages",
    "Screen reset, length and alert tones",
    "Mail drop",
    "Mail drop",
    "Message display options",
    "Error alert, erase and receive inhibition",
    "Receive-inhibition codes",
    "Pager password",
};

// Blanks folded to one and trimmed.
std::string folded(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A label as one line, without the ":" or " -" that leads to its field.
std::string label_line(const std::string& first, const std::string& second) {
    std::string text = folded(first + " " + second);
    while (!text.empty() && (text.back() == ':' || text.back() == '-' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool on_row(const shown_label& l, int y) {
    return (l.y == y && !l.first.empty()) || (l.y + 1 == y && !l.second.empty());
}

// A value's label is the nearest one to its left on its row. A one-line
// label continues one printed just above it at the same column ("CHANGE
// POWER ON" / "MESSAGE FROM MENU:").
std::string label_of(const page_contents& page, const shown_value& v) {
    const shown_label* best = nullptr;
    for (const shown_label& l : page.labels)
        if (l.x < v.x && on_row(l, v.y) && (best == nullptr || l.x > best->x)) best = &l;
    if (best == nullptr) return "";
    if (best->y + 1 == v.y) return label_line(best->first, best->second);
    std::string above;
    for (const shown_label& l : page.labels)
        if (l.x == best->x && l.y + 1 == best->y && l.second.empty()) above = l.first;
    return label_line(above, best->first);
}

void add_page(int page, std::vector<ShownField>& out) {
    const page_contents contents = shown_page(page);
    std::vector<ShownField> fields;
    for (const shown_value& v : contents.values)
        fields.push_back({page, label_of(contents, v), without_trailing_blanks(v.text)});
    // A label the page shows more than once ("SUBADDRESS -") is told apart
    // by the label of the value before it on its row.
    std::vector<std::string> labels;
    labels.reserve(fields.size());
    for (const ShownField& f : fields) labels.push_back(f.label);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        int same = 0;
        for (const std::string& l : labels) same += l == labels[i];
        if (same < 2) continue;
        const shown_value* left = nullptr;
        for (const shown_value& v : contents.values)
            if (v.y == contents.values[i].y && v.x < contents.values[i].x &&
                (left == nullptr || v.x > left->x))
                left = &v;
        if (left != nullptr) fields[i].label = label_of(contents, *left) + " " + fields[i].label;
    }
    out.insert(out.end(), fields.begin(), fields.end());
}

}  // namespace

const char* page_title(int page) { return page >= 1 && page <= form_page_count ? titles[page - 1] : ""; }

std::vector<ShownField> shown_fields() {
    std::vector<ShownField> out;
    for (int page = 1; page < form_page_count; ++page) add_page(page, out);
    const bool password_set = strnlen(pagerpsw.data(), pagerpsw.size()) > 0;
    out.push_back({form_page_count, "NEW PAGER PASSWORD", password_set ? "****" : ""});
    return out;
}
