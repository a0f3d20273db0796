// Cap-code addresses: POCSAG address codewords in entries 28 to 51 and the
// frames in entry 0.
#include "image/addresses.h"

#include "image/family.h"
#include "image/pager_image.h"

namespace {

constexpr int first_entry(int n) { return 28 + 4 * (n - 1); }

std::uint32_t codeword(int n) {
    const int k = first_entry(n);
    std::uint32_t c = 0;
    for (int i = 0; i < 4; ++i) c = (c << 8) | static_cast<std::uint32_t>(rom[k + i] & 0xFF);
    return c;
}

void store_codeword(int n, std::uint32_t c) {
    const int k = first_entry(n);
    for (int i = 0; i < 4; ++i) rom[k + i] = static_cast<int>((c >> (24 - 8 * i)) & 0xFF);
}

void clear_address(int n) {
    for (int i = 0; i < 4; ++i) rom[first_entry(n) + i] = 0xFF;
}

// The address proper (cap code / 8) above the two function bits.
std::uint32_t information_word(std::uint32_t id, int function_bits) {
    return ((id >> 1) & 0xFFFFFCu) | static_cast<std::uint32_t>(function_bits);
}

// Address n is clear when its decoder reads it as clear, the same test the
// screens and the configuration file apply.
bool address_clear(int n) { return ((codeword(n) >> 10) & 0xFFFFFFF8u) >= no_address; }

// Addresses 2 to 6 share one frame field; storing any of them sets it.
void store_shared_frame(std::uint32_t id) {
    const int f = static_cast<int>(id & 7);
    grcmp1(f);
    rom[0] = (f << 4) | (rom[0] & 0x8F) | 0x80;
}

int store_address(int n, std::uint32_t id, int ma) {
    if (id == 0) {
        clear_address(n);
        return 2;
    }
    if (!in_cap_code_range(id)) return -1;
    if (ma < 0 || ma > 3) return -2;
    if (n == 1)
        grpchk16(static_cast<int>(id & 7));
    else
        store_shared_frame(id);
    store_codeword(n, bch(information_word(id, ma)));
    return 1;
}

std::uint32_t read_address(int n) {
    const std::uint32_t frame = n == 1 ? (rom[0] & 0x0F) : ((rom[0] & 0x70) >> 4);
    return ((codeword(n) >> 10) & 0xFFFFFFF8u) + frame;
}

int read_subaddress(int n) { return ((rom[first_entry(n) + 2] & 0x18) >> 3) + this_family().subaddress_base; }

}  // namespace

int adrs1(std::uint32_t id1) { return store_address(1, id1, 0); }
int adrs2(std::uint32_t id2) { return store_address(2, id2, 0); }
int adrs3(std::uint32_t id3, int ma) { return store_address(3, id3, ma); }
int adrs4(std::uint32_t id4, int ma) { return store_address(4, id4, ma); }
int adrs5(std::uint32_t id5, int ma) { return store_address(5, id5, ma); }
int adrs6(std::uint32_t id6, int ma) { return store_address(6, id6, ma); }

std::uint32_t radrs1() { return read_address(1); }
std::uint32_t radrs2() { return read_address(2); }
std::uint32_t radrs3() { return read_address(3); }
std::uint32_t radrs4() { return read_address(4); }
std::uint32_t radrs5() { return read_address(5); }
std::uint32_t radrs6() { return read_address(6); }

int rma3() { return read_subaddress(3); }
int rma4() { return read_subaddress(4); }
int rma5() { return read_subaddress(5); }
int rma6() { return read_subaddress(6); }

std::uint32_t bch(std::uint32_t id) {
    std::uint32_t gen_vec = 0x769u << 21;
    id <<= 11;
    std::uint32_t check = id;
    for (int b = 31; b >= 11; --b) {
        if (bit_test(check, b) == 1) check ^= gen_vec;
        gen_vec >>= 1;
    }
    id += check;
    std::uint32_t parity = 0;
    for (int b = 31; b >= 0; --b) parity ^= static_cast<std::uint32_t>(bit_test(id, b));
    return id + parity;
}

int bit_test(std::uint32_t d, int b) {
    if (b < 0 || b > 31) return 0;  // no such bit
    return static_cast<int>((d >> b) & 1u);
}

int grpchk16(int grp1) {
    const int f = grp1 & 7;  // a frame is 0 to 7; keeps the entry a byte
    bool others_clear = true;
    for (int n = 2; n <= 6; ++n) others_clear = others_clear && address_clear(n);
    if (others_clear)
        rom[0] = f * 17 | 0x80;
    else
        rom[0] = (rom[0] & 0xF0) | f;
    return grp1;
}

int grcmp1(int grp2) {
    // Address 1 is clear when the message flag of its first byte is set.
    if ((rom[28] & 0x80) != 0) rom[0] = (rom[0] & 0xF0) | (grp2 & 7);
    return grp2;
}
