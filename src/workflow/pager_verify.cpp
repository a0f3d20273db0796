#include "workflow/pager_verify.h"

#include "forms/page_view.h"
#include "image/addresses.h"
#include "image/family.h"

#include <cstdio>
#include <set>

namespace {

// Evaluates a decoder on another image than the one in use.
template <typename Decoder>
auto decoded(const PagerImage& image, Decoder decoder) {
    const PagerImage in_use = pager_image;
    pager_image = image;
    const auto value = decoder();
    pager_image = in_use;
    return value;
}

std::string address_text(std::uint32_t id) {
    if (id >= no_address) return "none";
    char s[24];
    std::snprintf(s, sizeof s, "%07lu", static_cast<unsigned long>(id));
    return s;
}

// The text as the page shows it, and the first byte that differs from
// `other` (two texts may look alike where a byte is not printable).
std::string wire_text(const WireText& bytes, const WireText& other) {
    std::string s = "\"";
    for (std::uint8_t b : bytes) s += b >= 32 && b < 127 ? static_cast<char>(b) : '.';
    s += "\"";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != other[i]) {
            char at[48];
            std::snprintf(at, sizeof at, " (byte %zu = 0x%02X)", i + 1, bytes[i]);
            return s + at;
        }
    return s;
}

std::string byte_text(int value) {
    char s[16];
    std::snprintf(s, sizeof s, "0x%02X", value & 0xFF);
    return s;
}

// A subaddress as page 1 shows it: A to D.
std::string subaddress_text(int code) {
    const int index = code - this_family().subaddress_base;
    if (index < 0 || index > 3) return std::to_string(code);
    return std::string(1, static_cast<char>('A' + index));
}

// The field of page 14 that sets entry 11 to 15, the pager's receive-inhibition
// codes (the page shows them as typed, not as the pager holds them).
std::string code_field(int entry) {
    static constexpr const char* codes[5] = {"SOH", "HED", "INH", "CAN", "STX"};
    return std::string("Page 14, \"") + codes[entry - 11] + "\" CODE (system data entry " +
           std::to_string(entry) + ")";
}

// The system data entries that hold each address (its codeword and the
// frame nibble in the low bits of entry 0 for address 1).
void mark_address_entries(int slot, std::set<int>& explained) {
    for (int i = 0; i < 4; ++i) explained.insert(28 + 4 * slot + i);
}

void compare_addresses(const PagerImage& sent, const PagerImage& read, std::vector<Mismatch>& out,
                       std::set<int>& explained) {
    using AddressReader = std::uint32_t (*)();
    using SubaddressReader = int (*)();
    static constexpr AddressReader addresses[6] = {radrs1, radrs2, radrs3, radrs4, radrs5, radrs6};
    static constexpr SubaddressReader subaddresses[4] = {rma3, rma4, rma5, rma6};
    for (int slot = 0; slot < 6; ++slot) {
        // Two ways of holding no address both show "none": their bytes are
        // named by their entries, if nothing else explains them.
        const std::string a = address_text(decoded(sent, addresses[slot]));
        const std::string b = address_text(decoded(read, addresses[slot]));
        if (a == b) continue;
        out.push_back({"Page 1, ADDRESS " + std::to_string(slot + 1), a, b});
        mark_address_entries(slot, explained);
        if (slot == 0) explained.insert(0);
    }
    for (int i = 0; i < 4; ++i) {
        const int a = decoded(sent, subaddresses[i]), b = decoded(read, subaddresses[i]);
        if (a != b)
            out.push_back({"Page 1, ADDRESS " + std::to_string(i + 3) + " SUBADDRESS", subaddress_text(a),
                           subaddress_text(b)});
    }
}

void compare_messages(const PagerImage& sent, const PagerImage& read, std::vector<Mismatch>& out) {
    if (sent.stp01 != read.stp01)
        out.push_back({"Page 5, POWER ON MESSAGE", wire_text(sent.stp01, read.stp01),
                       wire_text(read.stp01, sent.stp01)});
    const WireText PagerImage::*messages[10] = {&PagerImage::func01, &PagerImage::func02, &PagerImage::func03,
                                                &PagerImage::func04, &PagerImage::func05, &PagerImage::func06,
                                                &PagerImage::func07, &PagerImage::func08, &PagerImage::func09,
                                                &PagerImage::func010};
    for (int n = 1; n <= 10; ++n) {
        const WireText& a = sent.*messages[n - 1];
        const WireText& b = read.*messages[n - 1];
        if (a == b) continue;
        char field[48];
        std::snprintf(field, sizeof field, "Page %d, PRESET MESSAGE %02d", n <= 6 ? 7 : 8, n);
        out.push_back({field, wire_text(a, b), wire_text(b, a)});
    }
}

// The fields of pages 2 to 15 whose shown value differs (page 1, the
// power-on message and the preset messages are compared on their own, with
// the byte that differs).
void compare_shown_fields(const PagerImage& sent, const PagerImage& read, std::vector<Mismatch>& out) {
    const std::vector<ShownField> a = decoded(sent, shown_fields), b = decoded(read, shown_fields);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const ShownField& f = a[i];
        const bool compared_apart =
            f.page == 1 || f.page == 7 || f.page == 8 || (f.page == 5 && f.label == "POWER ON MESSAGE");
        if (compared_apart || f.value == b[i].value) continue;
        out.push_back({"Page " + std::to_string(f.page) + ", " + f.label, f.value, b[i].value});
    }
}

}  // namespace

std::vector<Mismatch> compare_pager_memory(const PagerImage& sent, const PagerImage& read) {
    std::vector<Mismatch> out;
    std::set<int> explained;
    compare_addresses(sent, read, out, explained);
    const std::size_t named_before = out.size();
    compare_shown_fields(sent, read, out);
    // A byte that no field shows (a bit the pages leave alone) is still a
    // difference: it is named by its entry when no field explains it.
    if (out.size() == named_before) {
        for (int entry = 0; entry < rom_size; ++entry) {
            if (sent.rom[entry] == read.rom[entry] || explained.count(entry) != 0) continue;
            const std::string field =
                entry >= 11 && entry <= 15 ? code_field(entry) : "System data entry " + std::to_string(entry);
            out.push_back({field, byte_text(sent.rom[entry]), byte_text(read.rom[entry])});
        }
    }
    compare_messages(sent, read, out);
    return out;
}
