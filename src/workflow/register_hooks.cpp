#include "workflow/register_hooks.h"

#include "image/family.h"
#include "link/serial_line.h"
#include "platform/notes.h"
#include "platform/overlay.h"
#include "platform/workstation.h"
#include "register/image_record.h"
#include "register/register_location.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

// A batch id an operator can type: the UTC start time and four hex digits.
std::string new_batch_id() {
    std::string time = ws::utc_now();  // "YYYY-MM-DDTHH:MM:SSZ"
    std::string id;
    // Dropping the separators turns "2026-05-01T10:00:00Z" into "20260501T100000", so ids sort by
    // start time; the random suffix tells apart batches started in the same second.
    for (const char c : time)
        if (c != '-' && c != ':' && c != 'Z') id += c;
    std::random_device random;
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "-%04x", random() & 0xFFFFu);
    return id + suffix;
}

std::string register_step_name(Step step) { return step_names(step).register_name; }

namespace {

// The hooks whose register is closed before another program runs.
RegisterHooks* closed_before_exec = nullptr;

void close_before_exec() {
    if (closed_before_exec != nullptr) closed_before_exec->close_register();
}

}  // namespace

RegisterHooks::RegisterHooks(std::string location, RegisterDecisions& decisions)
    : location_(std::move(location)), decisions_(decisions) {
    closed_before_exec = this;
    overlay::set_before_exec(close_before_exec);
}

RegisterHooks::RegisterHooks(std::unique_ptr<reg::PagerRegister> opened, RegisterDecisions& decisions)
    : decisions_(decisions), register_(std::move(opened)) {
    if (register_) location_ = register_->location();
    closed_before_exec = this;
    overlay::set_before_exec(close_before_exec);
}

RegisterHooks::~RegisterHooks() {
    if (closed_before_exec != this) return;
    closed_before_exec = nullptr;
    overlay::set_before_exec(nullptr);
}

reg::PagerRegister* RegisterHooks::open_register() {
    // Once off_ is set no further attempt is made to open the register, so the user is not asked
    // again for each pager.
    if (off_) return nullptr;
    if (!register_) register_ = reg::open_register(location_);
    return register_.get();
}

template <typename Work>
bool RegisterHooks::guarded(Work work) {
    try {
        // With the register off, work is skipped and the result is still true. True therefore
        // means "carry on", not "recorded"; before_programming tells the two apart by the record's
        // row.
        if (reg::PagerRegister* r = open_register()) work(*r);
        return true;
    } catch (const reg::RegisterError& e) {
        register_.reset();  // opened again for the next pager, unless the user goes on without it
        last_fault_ = e.what();
        if (!decisions_.go_on_without_register(e.what())) return false;
        off_ = true;
        decisions_.not_recording(e.what());
        return true;
    }
}

// A pager programmed while nothing was recorded is told on standard error
// once the program ends (after the terminal is given back), with what it
// holds, so that it can be entered in the register later.
void RegisterHooks::note_unrecorded(reg::Record record) {
    reg::fill_defaults(record);
    std::string text = "not recorded in the register: " + record.time + " " + record.port;
    if (!record.batch_id.empty())
        text += " batch " + record.batch_id + " pager " + std::to_string(record.batch_pager);
    for (std::size_t slot = 0; slot < record.addresses.size(); ++slot) {
        if (record.addresses[slot].cap_code == 0) continue;
        char address[40];
        std::snprintf(address, sizeof address, ", address %zu %.7u", slot + 1,
                      record.addresses[slot].cap_code);
        text += address;
    }
    notes::add(text);
    not_recorded_.push_back(std::move(record));
}

reg::Record RegisterHooks::pager_record() const {
    reg::Record record = reg::record_of_image(reg::Action::program);
    record.program = this_family().program_name;
    record.port = link_port_path();
    record.order_reference = order_reference_;
    record.order_key = order_key_;
    return record;
}

void RegisterHooks::batch_started(const pgm_info& settings) {
    in_batch_ = settings.num_pgrs > 1;
    // A single pager has no batch id, even after join_batch; a joined id takes precedence over a
    // new one.
    batch_id_ = !in_batch_ ? std::string() : !joined_batch_.empty() ? joined_batch_ : new_batch_id();
    for (int slot = 0; slot < 6; ++slot) advanced_[slot] = in_batch_ && address_step(&settings, slot) != 0;
    starts_.clear();
    // Collects the codes under which reservations are ended later. A batch with addresses 1 and 3
    // moving from 4000 and 5000 gives {4000, 5000}; a single pager gives address 1 only, and empty
    // slots are left out.
    for (int slot = 0; slot < 6; ++slot)
        if ((advanced_[slot] || (!in_batch_ && slot == 0)) && settings.ids[slot] > 0)
            starts_.push_back(static_cast<std::uint32_t>(settings.ids[slot]));
}

void RegisterHooks::batch_ended() {
    // The range next-free kept for this batch is free again; a register
    // that fails now leaves it to expire.
    if (register_ && !off_) {
        try {
            // Uses register_ directly, so the end of a batch never opens a register, and bypasses
            // guarded, so it asks no question.
            for (const std::uint32_t code : starts_) register_->end_reservations(code);
        } catch (const reg::RegisterError&) {}
    }
    starts_.clear();
    in_batch_ = false;
    batch_id_.clear();
    for (bool& a : advanced_) a = false;
}

std::string RegisterHooks::before_programming(int pager, const PagerAddresses&) {
    // Clears what the previous pager left, so that its steps or refusal cannot be taken for this
    // one's.
    row_ = 0;
    steps_.clear();
    verification_.clear();
    backup_file_.clear();
    refused_conflict_ = refused_fault_ = false;
    reg::Record record = pager_record();
    for (int slot = 0; slot < 6; ++slot) record.addresses[slot].advanced = advanced_[slot];
    record.batch_id = batch_id_;
    record.batch_pager = in_batch_ ? pager : 0;

    std::string refusal;
    const bool went_on = guarded([&](reg::PagerRegister& r) {
        // The first claim does not override: an empty list means no conflict and the record has
        // its row. Otherwise only the first holding is shown, and a yes repeats the claim with the
        // override set.
        const std::vector<reg::Holding> held = r.claim(record, false);
        if (held.empty()) return;
        if (!decisions_.program_anyway(held.front())) {
            char text[80];
            std::snprintf(text, sizeof text, "Cap code %.7u is held by another pager", held.front().cap_code);
            refusal = text;
            refused_conflict_ = true;
            return;
        }
        r.claim(record, true);
    });
    if (!went_on) {
        refused_fault_ = true;
        return "Not programmed, not recorded: " + last_fault_;
    }
    if (!refusal.empty()) return refusal;
    row_ = record.row;
    // Row 0 means that nothing was recorded, so the record is kept until the result is known.
    unrecorded_ = row_ == 0 ? std::optional<reg::Record>(record) : std::nullopt;
    return {};
}

void RegisterHooks::step_done(Step step, int rc) { steps_.push_back({register_step_name(step), rc}); }

namespace {

// The step a pager that did not pass had reached, after the last of `done`:
// the run was stopped (a signal, the parent's end) or failed where no step
// reported it.
std::string reached_step(const std::vector<reg::StepResult>& done) {
    constexpr Step order[] = {Step::write_password, Step::write_system, Step::write_messages, Step::set_time,
                              Step::set_date,       Step::write_clock,  Step::verify};
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(order); ++i)
        if (!done.empty() && done.back().step == register_step_name(order[i])) next = i + 1;
    return register_step_name(order[std::min(next, std::size(order) - 1)]);
}

}  // namespace

void RegisterHooks::after_programming(int, const PagerAddresses&, int result) {
    // A row passes only when every step of it did: a pager that did not
    // pass shows the step it reached as failed.
    const bool step_failed =
        std::any_of(steps_.begin(), steps_.end(), [](const reg::StepResult& s) { return s.result <= 0; });
    if (result != 1 && !step_failed) steps_.push_back({reached_step(steps_), result < 0 ? result : -1});
    if (row_ == 0) {
        if (unrecorded_ && result == 1) note_unrecorded(*unrecorded_);
        unrecorded_.reset();
        return;
    }
    const std::int64_t row = row_;
    row_ = 0;
    guarded([&](reg::PagerRegister& r) { r.finish(row, {steps_, verification_, backup_file_}); });
}

void RegisterHooks::verified(bool ok, const Mismatch& first) {
    verification_ =
        ok ? "passed" : "differs: " + first.field + " sent " + first.sent + ", read " + first.read;
}

void RegisterHooks::backed_up(const std::string& path) { backup_file_ = path; }

void RegisterHooks::after_reading(int result) {
    if (result != 1) return;  // the image is as it was: nothing of the pager to record
    reg::Record record = reg::record_of_image(reg::Action::read);
    record.program = this_family().program_name;
    record.port = link_port_path();
    record.steps = {{"read", result}};
    record.finished = true;
    refused_fault_ = !guarded([&](reg::PagerRegister& r) { r.record(record); });
}
