#include "cli/gang_worker.h"

#include <chrono>
#include <optional>
#include <poll.h>
#include <sys/stat.h>

#include "image/pager_image.h"
#include "link/entry.h"
#include "link/serial_line.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/workers.h"
#include "workflow/batch_image.h"
#include "workflow/cradle_messages.h"
#include "workflow/pager_entry.h"
#include "workflow/pager_model.h"
#include "workflow/pager_steps.h"
#include "workflow/register_hooks.h"

namespace {

// The worker's side of its socket.
class ParentLine {
public:
    explicit ParentLine(int fd) : fd_(fd) {}
    int fd() const { return fd_; }
    void send(const cradle::WorkerMessage& message) { workers::send_line(fd_, cradle::encode(message)); }
    // The parent's answer: an End when the parent has gone; nothing, with
    // `error` set, when its answer cannot be read.
    std::optional<cradle::ParentMessage> receive(std::string& error) {
        const std::optional<std::string> line = workers::receive_line(fd_, reader_);
        if (!line) return cradle::End{"the batch has ended"};
        cradle::Decoded<cradle::ParentMessage> answer = cradle::decode_parent_message(*line);
        error = answer.error;
        return answer.message;
    }

private:
    int fd_;
    workers::LineReader reader_;
};

// The handshake repeats until a pager answers or a key is waiting; a worker
// has no keyboard, so "a key" is the cradle's device gone from its place,
// or a word from the parent (the batch is given out).
class PortWatch : public kbd::KeySource {
public:
    PortWatch(std::string path, int parent_fd, int first_wait_seconds)
        : path_(std::move(path)), parent_fd_(parent_fd),
          first_deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(first_wait_seconds)) {}
    int read_byte() override { return kbd::ESC; }
    bool key_waiting() override { return gone() || parent_spoke() || waited_too_long(); }
    // The wait for the cradle's first pager is bounded; later pagers are
    // waited for as long as the batch needs them.
    void first_pager_entered() { entered_once_ = true; }
    bool waited_too_long() const {
        return !entered_once_ && std::chrono::steady_clock::now() >= first_deadline_;
    }
    bool gone() const {
        struct stat st {};
        return ::stat(path_.c_str(), &st) != 0;
    }
    bool parent_spoke() const {
        pollfd p{parent_fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    std::string path_;
    int parent_fd_;
    std::chrono::steady_clock::time_point first_deadline_;
    bool entered_once_ = false;
};

class StepReports : public StepObserver {
public:
    explicit StepReports(ParentLine& parent) : parent_(parent) {}
    void step_started(Step step, int) override {
        parent_.send(cradle::StepReport{step, cradle::StepState::started, 0});
    }
    void step_result(Step step, int rc, int) override {
        if (step == Step::write_password && rc > 0) password_written_ = true;
        parent_.send(
            cradle::StepReport{step, rc > 0 ? cradle::StepState::passed : cradle::StepState::failed, rc});
    }
    bool password_written() const { return password_written_; }

private:
    ParentLine& parent_;
    bool password_written_ = false;
};

// One pager's turn in the cradle. The place is asked for when the pager
// answers the handshake, and a pager that asks for its password is answered
// only once the parent has given it a place: a cradle whose batch is given
// out never sends a password. A pager whose write password this cradle has
// just changed is never answered with the group password: it is the pager
// still in its cradle until the handshake has gone unanswered for a while.
class CradleTurn {
public:
    CradleTurn(const CradleJob& job, ParentLine& parent) : job_(job), parent_(parent) {}

    void start() {
        answer_.reset();
        error_.clear();
        asked_ = false;
        withheld_ = false;
    }
    PasswordAnswer password_answer() {
        return {PasswordUse::group, [this]() -> std::optional<std::string> {
                    if (changed_pager_in_cradle_) {
                        withheld_ = true;
                        return std::nullopt;
                    }
                    if (!ask_for_place() || !std::holds_alternative<cradle::Deal>(*answer_))
                        return std::nullopt;
                    return job_.group_password;
                }};
    }
    // Asks the parent for a place once per turn; false when its answer
    // cannot be read.
    bool ask_for_place() {
        if (!asked_) {
            asked_ = true;
            parent_.send(cradle::PlaceWanted{});
            answer_ = parent_.receive(error_);
        }
        return answer_.has_value();
    }
    bool asked() const { return asked_; }
    bool withheld() const { return withheld_; }
    const std::optional<cradle::ParentMessage>& answer() const { return answer_; }
    const std::string& error() const { return error_; }

    void password_changed() {
        changed_pager_in_cradle_ = true;
        unanswered_since_.reset();
    }
    // The handshake went unanswered: once long enough, the pager is out.
    void unanswered() {
        const auto now = std::chrono::steady_clock::now();
        if (!unanswered_since_) unanswered_since_ = now;
        if (now - *unanswered_since_ >= removal_time) changed_pager_in_cradle_ = false;
    }
    void answered() { unanswered_since_.reset(); }

private:
    static constexpr std::chrono::seconds removal_time{2};
    const CradleJob& job_;
    ParentLine& parent_;
    std::optional<cradle::ParentMessage> answer_;
    std::string error_;
    bool asked_ = false;
    bool withheld_ = false;
    bool changed_pager_in_cradle_ = false;
    std::optional<std::chrono::steady_clock::time_point> unanswered_since_;
};

// How the wait for a pager ended: a pager in command mode, the parent's
// word while waiting, or trouble (why the cradle cannot go on).
struct Entry {
    enum class Kind { entered, parent_spoke, trouble };
    Kind kind = Kind::entered;
    std::string trouble;
};

Entry trouble(std::string why) { return {Entry::Kind::trouble, std::move(why)}; }

Entry wait_for_pager(const CradleJob& job, const PortWatch& watch, CradleTurn& turn) {
    for (int tries = 0;;) {
        turn.start();
        const EnteredPager entered = enter_pager(turn.password_answer(), silent_observer());
        const LinkResult rc = entered.result;
        if (watch.gone()) return trouble("the port went away (" + job.port + " is gone)");
        if (rc == link_not_acknowledged && !entered.asked_password)
            turn.unanswered();
        else
            turn.answered();
        if (turn.withheld()) {  // the pager just done, still in its cradle
            if (watch.parent_spoke()) return {Entry::Kind::parent_spoke, {}};
            tries = 0;
            continue;
        }
        if (turn.asked() && !turn.answer()) return trouble("the parent sent " + turn.error());
        if (turn.asked() && std::holds_alternative<cradle::End>(*turn.answer()))
            return {Entry::Kind::parent_spoke, {}};
        if (rc != link_passed && !entered.asked_password && watch.waited_too_long())
            return trouble("no pager answered within " + std::to_string(job.wait_seconds) + " seconds");
        if (!entered.asked_password && rc != link_passed && watch.parent_spoke())
            return {Entry::Kind::parent_spoke, {}};
        if (rc == link_passed) return {Entry::Kind::entered, {}};
        if (entered.asked_password) return trouble("the pager refused the group password");
        if (rc == link_wrong_pager) return trouble("the pager is locked or of the wrong kind");
        if (++tries > 2) return trouble("the pager does not answer the handshake properly");
    }
}

// A place given to a pager that then refused the group password is
// accounted for as failed at the password.
void report_refused_password(const CradleTurn& turn, ParentLine& parent) {
    if (!turn.asked() || !turn.answer()) return;
    const auto* deal = std::get_if<cradle::Deal>(&*turn.answer());
    if (deal == nullptr) return;
    cradle::PagerDone done;
    done.pager = deal->pager;
    done.result = link_invalid_password;
    done.failed_step = Step::password;
    parent.send(done);
}

void store_dealt(const cradle::Deal& deal) {
    pgm_info dealt;
    for (std::size_t slot = 0; slot < deal.ids.size(); ++slot) dealt.ids[slot] = deal.ids[slot];
    store_ids_in_image(&dealt);
}

// The pagers of this cradle, one after the other, while the parent gives
// out pagers. Returns the exit status.
int program_cradle(const CradleJob& job, ParentLine& parent, RegisterHooks* recording, int& pager) {
    PortWatch watch(job.port, parent.fd(), job.wait_seconds);
    kbd::set_key_source(&watch);
    std::optional<CradlePort> port;
    port.emplace();
    if (!port->ready()) {
        parent.send(cradle::Out{"the port cannot be opened: " + port_error()});
        return 0;
    }
    parent.send(cradle::Ready{});
    CradleTurn turn(job, parent);
    for (;;) {
        parent.send(cradle::Waiting{});
        const Entry entry = wait_for_pager(job, watch, turn);
        if (entry.kind == Entry::Kind::parent_spoke) return 0;  // the batch is given out
        if (entry.kind == Entry::Kind::trouble) {
            report_refused_password(turn, parent);
            parent.send(cradle::Out{entry.trouble});
            return 0;
        }
        watch.first_pager_entered();
        // Each pager gets the configuration encoded for its own model,
        // before it is given a place or anything is written to it.
        const PagerModel model = model_for_pager(entry_model_byte(), job.model);
        if (model.id == 0) {
            parent.send(cradle::Out{model.problem, true});
            return 0;
        }
        encode_image_for_model(model.id);
        if (!turn.ask_for_place()) {
            parent.send(cradle::Out{"the parent sent " + turn.error()});
            return 0;
        }
        const auto* deal = std::get_if<cradle::Deal>(&*turn.answer());
        if (deal == nullptr) return 0;
        pager = deal->pager;
        store_dealt(*deal);
        StepReports reports(parent);
        PagerPlan plan;
        plan.pager = pager;
        plan.verify = job.verify;
        plan.backup_dir = job.backup_dir;
        plan.password = job.group_password;
        plan.password_use = PasswordUse::group;
        const bool new_password = pagerpsw[0] != '\0';
        const PagerOutcome outcome = program_entered_pager(plan, reports);
        if (new_password && reports.password_written()) turn.password_changed();
        cradle::PagerDone done;
        done.pager = pager;
        done.result = outcome.result;
        done.refusal = outcome.refusal;
        if (outcome.result != 1) done.failed_step = outcome.failed_step;
        if (!outcome.mismatches.empty()) {
            const Mismatch& first = outcome.mismatches.front();
            done.mismatch = first.field + ": sent " + first.sent + ", read " + first.read;
        }
        if (!outcome.refusal.empty())
            done.refused_by = recording == nullptr                ? cradle::RefusedBy::other
                              : recording->refused_for_conflict() ? cradle::RefusedBy::held_cap_code
                              : recording->refused_for_fault()    ? cradle::RefusedBy::register_fault
                                                                  : cradle::RefusedBy::other;
        parent.send(done);
        pager = 0;
        if (outcome.result == 1 || !outcome.refusal.empty()) continue;
        // A failed pager may have been a failing line: open it again, as a
        // cradle put back in place would be.
        port.reset();
        port.emplace();
        if (!port->ready() || watch.gone()) {
            parent.send(cradle::Out{"the port failed: " +
                                    (port_error().empty() ? job.port + " is gone" : port_error())});
            return 0;
        }
    }
}

}  // namespace

int run_cradle_worker(int fd, const CradleJob& job) {
    ParentLine parent(fd);
    link_set_port_path(job.port);
    intr::install();
    intr::set_stop_action(term::throw_interrupted);
    CommandLineDecisions decisions(job.allow_reuse);
    std::optional<RegisterHooks> recording;
    if (job.record) {
        recording.emplace(job.register_location, decisions);
        recording->join_batch(job.batch_id);
    }
    const InstalledHooks installed(recording ? &*recording : nullptr);
    const ReportedBatch reported(job.settings);
    int pager = 0;
    int status = 0;
    try {
        status = program_cradle(job, parent, recording ? &*recording : nullptr, pager);
    } catch (const term::Interrupted& e) {
        intr::set_stop_action(nullptr);
        // The pager's row says how far it got.
        if (pager != 0 && recording) recording->after_programming(pager, image_addresses(), -1);
        parent.send(cradle::Stopped{pager});
        status = e.exit_status();
    }
    kbd::set_key_source(nullptr);
    return status;
}
