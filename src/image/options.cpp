// The function settings that both families encode alike.
#include "image/options.h"

#include "image/family.h"
#include "image/option_fields.h"
#include "image/pager_image.h"

namespace {

// Two-state options: each is one bit with the "on" or "first" label at 1 or 0.
struct Toggle {
    BitField field;
    bool on_is_set;  // index 1 stores 1 (on/off, yes/no) or 0
    int also_clear = 0;
};

// Index 1 picks the first table element and index 2 the second, so pwron(2) clears bit 2 of entry
// 7 while dspart(2) sets bit 6 of entry 6.
int store(const Toggle& t, int d) {
    return t.on_is_set ? store_coded(t.field, 1, on_is_1, d, t.also_clear)
                       : store_coded(t.field, 1, first_is_0, d, t.also_clear);
}

// Must follow the same on_is_set as the store, or the two indices come back swapped. A one-bit
// field gives 0 or 1 and both tables cover both, so this never returns -1.
int read(const Toggle& t) {
    return t.on_is_set ? read_coded(t.field, on_is_1_index) : read_coded(t.field, first_is_0_index);
}

// Passed as also_clear by unuend and dspm, so storing either one also zeroes these bits; bit 7,
// which belongs to neither, keeps its value.
constexpr int entry9_unused = 0x3E;  // bits 1-5, held at 0

constexpr Toggle rpchk_bit{{5, 2, 1}, true};
constexpr Toggle clkdsp_bit{{5, 3, 1}, true};
constexpr Toggle autdel_bit{{5, 4, 1}, true};
constexpr Toggle tomem_bit{{6, 3, 1}, true};
constexpr Toggle msgnoi_bit{{6, 4, 1}, true};
constexpr Toggle msgnop_bit{{6, 5, 1}, true};
constexpr Toggle dspart_bit{{6, 6, 1}, false};
constexpr Toggle artim_bit{{6, 7, 1}, false};
constexpr Toggle pwron_bit{{7, 2, 1}, true};
constexpr Toggle rcvinh_bit{{7, 3, 1}, true};
constexpr Toggle erralt_bit{{8, 0, 1}, true};
constexpr Toggle wrdcnv_bit{{8, 1, 1}, false};
// The secondary option alert can rewrite bits 4 and 6 of this entry, and wideedit's primary one
// bits 5 and 7, so a value stored here must come after those encoders if it is to last.
constexpr Toggle memm_bit{{8, 4, 1}, true};
constexpr Toggle memn_bit{{8, 5, 1}, true};
constexpr Toggle arm_bit{{8, 6, 1}, true};
constexpr Toggle arn_bit{{8, 7, 1}, true};
constexpr Toggle unuend_bit{{9, 0, 1}, true, entry9_unused};
constexpr Toggle dspm_bit{{9, 6, 1}, false, entry9_unused};
constexpr Toggle brrc_bit{{53, 7, 1}, true};

// Repeat page inhibit counts from 0; its "off" code is 3.
constexpr BitField rpih_field{5, 0, 2};
// Indexed by the argument itself: rpih(0) stores 3 and returns 1, and rrpih then finds 1 at
// position 3. rpih(1) stores 0 and returns 2.
constexpr int rpih_values[] = {3, 0, 1, 2};
constexpr int rpih_indices[] = {2, 3, 4, 1};

constexpr BitField length_field{7, 6, 2};
// Runs backwards: length(1) stores 3, which puts 0xC0 into the top of entry 7, and length(4)
// stores 0.
constexpr int length_values[] = {3, 2, 1, 0};
constexpr int length_indices[] = {4, 3, 2, 1};

// Decoders of options whose encoders differ per family.
constexpr int area_indices[] = {-1, -1, -1, 1, 2, 3, 4, 5};
// Stored 0 and 2 both read as index 1, because the families write different values for it.
constexpr int fwrd_indices[] = {1, 2, 1, 3};
constexpr int memalt_indices[] = {1, 2, 3, 4};
// Field values 0 and 1 both read as index 1: wideedit's esc stores 1, while its primary option
// alert can clear the field to 0. The other two are crossed, 3 reading as index 2 and 2 as index
// 3.
constexpr int esc_indices[] = {1, 1, 3, 2};

}  // namespace

// The encoders of area, fwrd, memalt and esc are defined per family and only their decoders are
// here, so a new stored value in a family needs an entry in the tables above.
int rarea() { return read_coded(area_field, area_indices); }
int rpih(int d) { return store_coded(rpih_field, 0, rpih_values, d); }
int rrpih() { return read_coded(rpih_field, rpih_indices); }
int rpchk(int d) { return store(rpchk_bit, d); }
int rrpchk() { return read(rpchk_bit); }
int clkdsp(int d) { return store(clkdsp_bit, d); }
int rclkdsp() { return read(clkdsp_bit); }
int autdel(int d) { return store(autdel_bit, d); }
int rautdel() { return read(autdel_bit); }
int tomem(int d) { return store(tomem_bit, d); }
int rtomem() { return read(tomem_bit); }
int msgnoi(int d) { return store(msgnoi_bit, d); }
int rmsgnoi() { return read(msgnoi_bit); }
int msgnop(int d) { return store(msgnop_bit, d); }
int rmsgnop() { return read(msgnop_bit); }
int dspart(int d) { return store(dspart_bit, d); }
int rdspart() { return read(dspart_bit); }
int artim(int d) { return store(artim_bit, d); }
int rartim() { return read(artim_bit); }
int rfwrd() { return read_coded(fwrd_field, fwrd_indices); }
int pwron(int d) { return store(pwron_bit, d); }
int rpwron() { return read(pwron_bit); }
int rcvinh(int d) { return store(rcvinh_bit, d); }
int rrcvinh() { return read(rcvinh_bit); }
int rmemalt() { return read_coded(memalt_field, memalt_indices); }
int length(int d) { return store_coded(length_field, 1, length_values, d); }
int rlength() { return read_coded(length_field, length_indices); }
int erralt(int d) { return store(erralt_bit, d); }
int rerralt() { return read(erralt_bit); }
int wrdcnv(int d) { return store(wrdcnv_bit, d); }
int rwrdcnv() { return read(wrdcnv_bit); }
int resc() { return read_coded(esc_field, esc_indices); }
int memm(int d) { return store(memm_bit, d); }
int rmemm() { return read(memm_bit); }
int memn(int d) { return store(memn_bit, d); }
int rmemn() { return read(memn_bit); }
int arm(int d) { return store(arm_bit, d); }
int rarm() { return read(arm_bit); }
int arn(int d) { return store(arn_bit, d); }
int rarn() { return read(arn_bit); }
int unuend(int d) { return store(unuend_bit, d); }
int runuend() { return read(unuend_bit); }
int dspm(int d) { return store(dspm_bit, d); }
int rdspm() { return read(dspm_bit); }
int brrc(int d) { return store(brrc_bit, d); }
int rbrrc() { return read(brrc_bit); }

// ---- per-address data type and mail drop mode -----------------------------
//
// Each slot has one bit in each of three plane entries: slots 1A..2D are bits
// 0..7 of the first group (16, 18, 20 / 22, 24, 26), slots 3..6 bits 0..3 of
// the second (17, 19, 21 / 23, 25, 27), whose upper nibbles are held at 0.

namespace {

constexpr int datatype_planes = 16;
constexpr int maildrop_planes = 22;

// Data type: index 1..5 -> plane bits (bit 0 = first plane).
constexpr int datatype_codes[] = {0b000, 0b010, 0b001, 0b011, 0b111};
// A set third plane bit means Tone Only whatever the other two.
constexpr int datatype_indices[] = {1, 3, 2, 4, 5, 5, 5, 5};

struct Slot {
    int group;  // 0: slots 1A..2D, 1: slots 3..6
    int bit;
};

// Spreads the three bits of code over three entries, one bit in each. Data type 2 for slot 1C has
// code 0b010, so bit 2 is cleared in entry 16, set in entry 18 and cleared in entry 20.
void store_planes(int base, Slot s, int code) {
    for (int plane = 0; plane < 3; ++plane) {
        const int entry = base + s.group + 2 * plane;
        write_field({entry, s.bit, 1}, (code >> plane) & 1);
        // Done for each plane, so one store to any of slots 3 to 6 zeroes the upper nibble of all
        // three entries.
        if (s.group == 1) clear_bits(entry, 0xF0);
    }
}

// Reverses store_planes, with plane 0 supplying bit 0 of the result. The result lies between 0 and
// 7, so a table indexed with it needs eight elements.
int read_planes(int base, Slot s) {
    int code = 0;
    for (int plane = 0; plane < 3; ++plane)
        code |= read_field({base + s.group + 2 * plane, s.bit, 1}) << plane;
    return code;
}

int store_datatype(Slot s, int d) {
    // Rejected before any plane is written, so a bad argument cannot leave a mix of old and new
    // code bits.
    if (d < 1 || d > 5) return -1;
    store_planes(datatype_planes, s, datatype_codes[d - 1]);
    return d;
}

int read_datatype(Slot s) { return datatype_indices[read_planes(datatype_planes, s)]; }

int store_maildrop(Slot s, int d) {
    if (d < 1 || d > 4) return -1;
    // The code comes from the active family's record: with wideedit's table, mode 4 on slot 6 is
    // 0b110, which clears bit 3 of entry 23 and sets it in entries 25 and 27.
    store_planes(maildrop_planes, s, this_family().maildrop_codes[d - 1]);
    return d;
}

// Codes the family's table does not accept come back as -1. In wideedit's table 0b010 and 0b110
// both read as 4, so storing the index just read can change the bits.
int read_maildrop(Slot s) { return this_family().maildrop_indices[read_planes(maildrop_planes, s)]; }

constexpr Slot s1a{0, 0}, s1b{0, 1}, s1c{0, 2}, s1d{0, 3}, s2a{0, 4}, s2b{0, 5}, s2c{0, 6}, s2d{0, 7},
    s3{1, 0}, s4{1, 1}, s5{1, 2}, s6{1, 3};

}  // namespace

int rxdt1a(int d) { return store_datatype(s1a, d); }
int rxdt1b(int d) { return store_datatype(s1b, d); }
int rxdt1c(int d) { return store_datatype(s1c, d); }
int rxdt1d(int d) { return store_datatype(s1d, d); }
int rxdt2a(int d) { return store_datatype(s2a, d); }
int rxdt2b(int d) { return store_datatype(s2b, d); }
int rxdt2c(int d) { return store_datatype(s2c, d); }
int rxdt2d(int d) { return store_datatype(s2d, d); }
int rxdt3(int d) { return store_datatype(s3, d); }
int rxdt4(int d) { return store_datatype(s4, d); }
int rxdt5(int d) { return store_datatype(s5, d); }
int rxdt6(int d) { return store_datatype(s6, d); }
int rrxdt1a() { return read_datatype(s1a); }
int rrxdt1b() { return read_datatype(s1b); }
int rrxdt1c() { return read_datatype(s1c); }
int rrxdt1d() { return read_datatype(s1d); }
int rrxdt2a() { return read_datatype(s2a); }
int rrxdt2b() { return read_datatype(s2b); }
int rrxdt2c() { return read_datatype(s2c); }
int rrxdt2d() { return read_datatype(s2d); }
int rrxdt3() { return read_datatype(s3); }
int rrxdt4() { return read_datatype(s4); }
int rrxdt5() { return read_datatype(s5); }
int rrxdt6() { return read_datatype(s6); }

int inmod1a(int d) { return store_maildrop(s1a, d); }
int inmod1b(int d) { return store_maildrop(s1b, d); }
int inmod1c(int d) { return store_maildrop(s1c, d); }
int inmod1d(int d) { return store_maildrop(s1d, d); }
int inmod2a(int d) { return store_maildrop(s2a, d); }
int inmod2b(int d) { return store_maildrop(s2b, d); }
int inmod2c(int d) { return store_maildrop(s2c, d); }
int inmod2d(int d) { return store_maildrop(s2d, d); }
int inmod3(int d) { return store_maildrop(s3, d); }
int inmod4(int d) { return store_maildrop(s4, d); }
int inmod5(int d) { return store_maildrop(s5, d); }
int inmod6(int d) { return store_maildrop(s6, d); }
int rinmod1a() { return read_maildrop(s1a); }
int rinmod1b() { return read_maildrop(s1b); }
int rinmod1c() { return read_maildrop(s1c); }
int rinmod1d() { return read_maildrop(s1d); }
int rinmod2a() { return read_maildrop(s2a); }
int rinmod2b() { return read_maildrop(s2b); }
int rinmod2c() { return read_maildrop(s2c); }
int rinmod2d() { return read_maildrop(s2d); }
int rinmod3() { return read_maildrop(s3); }
int rinmod4() { return read_maildrop(s4); }
int rinmod5() { return read_maildrop(s5); }
int rinmod6() { return read_maildrop(s6); }
