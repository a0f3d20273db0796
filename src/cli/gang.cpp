#include "cli/gang.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <variant>

#include "cli/exit_status.h"
#include "cli/gang_display.h"
#include "cli/gang_worker.h"
#include "platform/interrupts.h"
#include "platform/workers.h"
#include "workflow/address_dealer.h"
#include "workflow/cradle_messages.h"
#include "workflow/register_hooks.h"

namespace {

using nlohmann::json;

// How long a stopped cradle may take to end before it is killed: its
// current step's longest wait, with room to spare.
constexpr int stop_grace_ms = 15000;

// One worker as the parent sees it. The reader stays with the cradle because serve() fills it in
// one step and then takes out the whole lines it holds. The opened flag is set by "ready" and not
// cleared again, so exit_status() can tell a port that did not open from one that found no pager.
struct Cradle {
    workers::Worker worker;
    workers::LineReader reader;
    bool opened = false;  // its port was opened
};

class Gang {
public:
    explicit Gang(const GangRequest& request)
        : request_(request), dealer_(request.settings),
          display_(GangDisplay::mode_for(request.json), status_) {
        for (const std::string& port : request.ports) {
            CradleStatus s;
            s.port = port;
            s.steps_total = 6 + (request.verify ? 1 : 0) + (request.backup_dir.empty() ? 0 : 1);
            status_.push_back(s);
        }
        cradles_.resize(request.ports.size());
    }

    int run();

private:
    void start_workers();
    void serve();
    void take(std::size_t i, const cradle::Ready& m);
    void take(std::size_t i, const cradle::Waiting& m);
    void take(std::size_t i, const cradle::PlaceWanted& m);
    void take(std::size_t i, const cradle::StepReport& m);
    void take(std::size_t i, const cradle::PagerDone& m);
    void take(std::size_t i, const cradle::Out& m);
    void take(std::size_t i, const cradle::Stopped& m);
    void refuse(std::size_t i, const std::string& error);
    void give_next(std::size_t i);
    void release_idle();
    void ended(std::size_t i);
    void stop_all(int signal);
    void summary();
    int exit_status() const;

    const GangRequest& request_;
    AddressDealer dealer_;
    std::vector<CradleStatus> status_;
    std::vector<Cradle> cradles_;
    GangDisplay display_;
    std::vector<GangPager> pagers_;  // every pager given out, in batch order
    int signal_ = 0;
    std::optional<cradle::RefusedBy> refused_by_;  // the register's first refusal
    bool wrong_model_ = false;                     // a cradle's pager contradicted --model
    std::optional<std::int64_t> kill_after_ms_;
};

// Milliseconds on the monotonic clock, which setting the time of day does not move, so the grace
// time keeps its length. 5 s and 250000000 ns give 5250.
std::int64_t now_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void Gang::start_workers() {
    const std::string batch_id = request_.settings.num_pgrs > 1 ? new_batch_id() : std::string();
    for (std::size_t i = 0; i < cradles_.size(); ++i) {
        CradleJob job;
        job.port = request_.ports[i];
        job.settings = request_.settings;
        job.group_password = request_.group_password;
        job.verify = request_.verify;
        job.backup_dir = request_.backup_dir;
        job.record = request_.record;
        job.register_location = request_.register_location;
        job.allow_reuse = request_.allow_reuse;
        job.batch_id = batch_id;
        job.wait_seconds = request_.wait_seconds;
        job.model = request_.model;
        cradles_[i].worker = workers::start([&job](int fd) { return run_cradle_worker(fd, job); });
        if (cradles_[i].worker.pid < 0) {
            status_[i].out = "no process could be started for it";
            status_[i].state = CradleState::out;
            status_[i].ended = true;
            display_.changed(i, "out of the batch: " + status_[i].out,
                             {{"event", "out"}, {"reason", status_[i].out}});
        }
    }
}

void Gang::give_next(std::size_t i) {
    CradleStatus& s = status_[i];
    const std::optional<DealtPager> dealt = signal_ != 0 ? std::nullopt : dealer_.next();
    if (!dealt) {
        workers::send_line(cradles_[i].worker.fd, cradle::encode(cradle::End{dealer_.ended()}));
        s.state = CradleState::done;
        s.pager = 0;
        display_.changed(i, "", {{"event", "idle"}});
        return;
    }
    json ids = json::array();
    for (const std::int32_t id : dealt->ids) ids.push_back(id);
    cradle::Deal deal{dealt->pager, {}};
    std::copy(std::begin(dealt->ids), std::end(dealt->ids), deal.ids.begin());
    workers::send_line(cradles_[i].worker.fd, cradle::encode(deal));
    s.pager = dealt->pager;
    s.address1 = dealt->ids[0];
    s.steps_done = 0;
    s.step.clear();
    s.state = CradleState::programming;
    pagers_.push_back(GangPager{dealt->pager, dealt->ids[0], s.port, "not finished"});
    display_.changed(i,
                     "pager " + std::to_string(dealt->pager) + ", address 1 " + std::to_string(dealt->ids[0]),
                     {{"event", "pager"}, {"pager", dealt->pager}, {"addresses", ids}});
}

// Once every pager of the batch has been given out (or the batch has
// ended), the cradles still waiting for a pager are told to end.
void Gang::release_idle() {
    if (signal_ == 0 && dealer_.ended().empty() && dealer_.dealt() < request_.settings.num_pgrs) return;
    for (std::size_t i = 0; i < cradles_.size(); ++i) {
        CradleStatus& s = status_[i];
        if (s.state != CradleState::waiting || cradles_[i].worker.fd < 0) continue;
        workers::send_line(cradles_[i].worker.fd, cradle::encode(cradle::End{"the batch is given out"}));
        s.state = CradleState::done;
        display_.changed(i, "", {{"event", "idle"}});
    }
}

// Null when the number was not dealt. The pointer leads into the vector and is good only until
// give_next() adds another pager.
GangPager* find_pager(std::vector<GangPager>& pagers, int pager) {
    for (GangPager& p : pagers)
        if (p.pager == pager) return &p;
    return nullptr;
}

void Gang::take(std::size_t i, const cradle::Ready&) { cradles_[i].opened = true; }

void Gang::take(std::size_t i, const cradle::Waiting&) {
    CradleStatus& s = status_[i];
    s.state = CradleState::waiting;
    s.pager = 0;
    display_.changed(i, "waiting for a pager", {{"event", "waiting"}});
    release_idle();
}

void Gang::take(std::size_t i, const cradle::PlaceWanted&) {
    give_next(i);
    release_idle();
}

void Gang::take(std::size_t i, const cradle::StepReport& m) {
    CradleStatus& s = status_[i];
    const std::string step = step_name(m.step);
    const std::string state = m.state == cradle::StepState::started  ? "started"
                              : m.state == cradle::StepState::passed ? "passed"
                                                                     : "failed";
    s.step = step;
    if (m.state == cradle::StepState::passed) ++s.steps_done;
    json event = {{"event", "step"}, {"step", step}, {"result", state}};
    if (s.pager > 0) event["pager"] = s.pager;
    if (m.state == cradle::StepState::failed) event["code"] = m.rc;
    display_.changed(i,
                     m.state == cradle::StepState::started
                         ? ""
                         : "pager " + std::to_string(s.pager) + ": " + step + " " + state,
                     event);
}

void Gang::take(std::size_t i, const cradle::PagerDone& m) {
    CradleStatus& s = status_[i];
    GangPager* p = find_pager(pagers_, m.pager);
    std::string why;
    if (m.result != 1)
        why = !m.refusal.empty()    ? "refused: " + m.refusal
              : !m.mismatch.empty() ? "verify found " + m.mismatch
              : m.failed_step       ? std::string(step_name(*m.failed_step)) + " failed"
                                    : "failed";
    if (p != nullptr) p->why = why;
    // The register's refusals end the batch as on one cradle: the places
    // after it would be refused the same way.
    if (m.refused_by == cradle::RefusedBy::held_cap_code ||
        m.refused_by == cradle::RefusedBy::register_fault) {
        if (!refused_by_) refused_by_ = m.refused_by;
        dealer_.close("the programming register refused pager " + std::to_string(m.pager) + ": " + m.refusal);
        release_idle();
    }
    if (why.empty()) {
        ++s.passed;
        s.state = CradleState::passed;
    } else {
        s.failed.push_back(p != nullptr ? *p : GangPager{m.pager, s.address1, s.port, why});
        s.state = CradleState::failed;
        s.why = why;
    }
    display_.changed(
        i, "pager " + std::to_string(m.pager) + (why.empty() ? " programmed" : " FAILED (" + why + ")"),
        why.empty()
            ? json{{"event", "pager_done"}, {"pager", m.pager}, {"result", "programmed"}}
            : json{{"event", "pager_done"}, {"pager", m.pager}, {"result", "failed"}, {"reason", why}});
}

void Gang::take(std::size_t i, const cradle::Out& m) {
    CradleStatus& s = status_[i];
    s.out = m.reason;
    s.state = CradleState::out;
    wrong_model_ = wrong_model_ || m.wrong_model;
    s.pager = 0;
    display_.changed(i, "out of the batch: " + s.out, {{"event", "out"}, {"reason", s.out}});
}

void Gang::take(std::size_t i, const cradle::Stopped& m) {
    CradleStatus& s = status_[i];
    if (GangPager* p = find_pager(pagers_, m.pager); p != nullptr) {
        p->why = "stopped during " + (s.step.empty() ? std::string("its programming") : s.step);
        s.failed.push_back(*p);
    }
    s.state = CradleState::stopped;
    s.stopped_pager = m.pager;
    display_.changed(i, state_text(s), {{"event", "stopped"}, {"pager", m.pager}});
}

// A cradle whose worker says what cannot be read is out of the batch: its
// word on the pager under way cannot be trusted, so that pager failed.
void Gang::refuse(std::size_t i, const std::string& error) {
    CradleStatus& s = status_[i];
    s.out = "its process sent " + error;
    s.state = CradleState::out;
    if (GangPager* p = find_pager(pagers_, s.pager); p != nullptr && p->why == "not finished") {
        p->why = "its cradle's process sent a message that cannot be read";
        s.failed.push_back(*p);
    }
    s.pager = 0;
    display_.changed(i, "out of the batch: " + s.out, {{"event", "out"}, {"reason", s.out}});
    workers::signal(cradles_[i].worker, SIGTERM);
}

void Gang::ended(std::size_t i) {
    Cradle& c = cradles_[i];
    workers::close_socket(c.worker);
    const std::optional<int> status = workers::reap(c.worker, true);
    CradleStatus& s = status_[i];
    s.ended = true;
    if (s.out.empty() && s.state != CradleState::stopped && s.state != CradleState::done) {
        // It ended without saying why: it is out of the batch all the same.
        s.out = "its process ended unexpectedly (status " + std::to_string(status.value_or(-1)) + ")";
        s.state = CradleState::out;
        if (GangPager* p = find_pager(pagers_, s.pager); p != nullptr && p->why == "not finished") {
            p->why = "its cradle's process ended";
            s.failed.push_back(*p);
        }
        display_.changed(i, "out of the batch: " + s.out, {{"event", "out"}, {"reason", s.out}});
    }
}

// Runs once, since serve() calls it only while signal_ is zero, so a second signal does not
// lengthen the grace time. The workers stay in serve()'s loop, and their "stopped" messages are
// still gathered.
void Gang::stop_all(int sig) {
    signal_ = sig;
    dealer_.close("stopped by a signal");
    for (Cradle& c : cradles_) workers::signal(c.worker, SIGTERM);
    kill_after_ms_ = now_ms() + stop_grace_ms;
}

void Gang::serve() {
    for (;;) {
        std::vector<int> fds;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < cradles_.size(); ++i)
            if (cradles_[i].worker.fd >= 0) {
                fds.push_back(cradles_[i].worker.fd);
                which.push_back(i);
            }
        if (fds.empty()) return;
        if (signal_ == 0 && intr::pending_stop() != 0) stop_all(intr::pending_stop());
        int timeout = -1;
        if (kill_after_ms_) {
            timeout = static_cast<int>(std::max<std::int64_t>(*kill_after_ms_ - now_ms(), 0));
            if (timeout == 0) {
                for (Cradle& c : cradles_) workers::signal(c.worker, SIGKILL);
                kill_after_ms_.reset();
            }
        }
        const std::unique_ptr<bool[]> ready(new bool[fds.size()]);
        workers::wait_readable(fds, std::span<bool>(ready.get(), fds.size()), timeout);
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (!ready[k]) continue;
            const std::size_t i = which[k];
            Cradle& c = cradles_[i];
            const bool open = c.reader.read_from(c.worker.fd);
            bool refused = false;
            while (std::optional<std::string> line = c.reader.next()) {
                const cradle::Decoded<cradle::WorkerMessage> decoded = cradle::decode_worker_message(*line);
                if (!decoded.message) {
                    refuse(i, decoded.error);
                    refused = true;
                    break;
                }
                std::visit([&](const auto& m) { take(i, m); }, *decoded.message);
            }
            if (!open || refused) ended(i);
        }
    }
}

void Gang::summary() {
    int passed = 0;
    for (const CradleStatus& s : status_) passed += s.passed;
    std::vector<GangPager> failed;
    for (const GangPager& p : pagers_)
        if (!p.why.empty()) failed.push_back(p);
    for (const CradleStatus& s : status_) {
        std::string text = s.port + ": " + std::to_string(s.passed) + " programmed, " +
                           std::to_string(s.failed.size()) + " failed";
        if (!s.out.empty()) text += "; out of the batch: " + s.out;
        const bool stopped = s.state == CradleState::stopped;
        if (stopped) text += "; stopped";
        json failed_list = json::array();
        for (const GangPager& p : s.failed) failed_list.push_back(p.pager);
        display_.note(text, {{"event", "cradle"},
                             {"cradle", s.port},
                             {"programmed", s.passed},
                             {"failed", failed_list},
                             {"out", s.out},
                             {"stopped", stopped}});
    }
    for (const GangPager& p : failed)
        display_.note("pager " + std::to_string(p.pager) + " (address 1 " + std::to_string(p.address1) +
                          ") on " + p.port + " FAILED: " + p.why +
                          "; its addresses were not given to another pager",
                      {{"event", "failed"},
                       {"pager", p.pager},
                       {"address1", p.address1},
                       {"cradle", p.port},
                       {"reason", p.why}});
    std::string end =
        std::to_string(passed) + " of " + std::to_string(request_.settings.num_pgrs) + " pagers programmed";
    if (!failed.empty()) end += ", " + std::to_string(failed.size()) + " failed";
    if (signal_ != 0)
        end += "; stopped by a signal";
    else if (dealer_.stopped_at_unusable() || refused_by_)
        end += "; " + dealer_.ended();
    display_.note(end, {{"event", "summary"},
                        {"programmed", passed},
                        {"failed", failed.size()},
                        {"of", request_.settings.num_pgrs},
                        {"given_out", dealer_.dealt()},
                        {"stopped_before_unusable", dealer_.stopped_at_unusable()},
                        {"status", exit_status()}});
}

int Gang::exit_status() const {
    if (signal_ != 0) return exit_interrupted + signal_;
    int passed = 0;
    bool any_failed = false;
    bool any_opened = false;
    for (std::size_t i = 0; i < status_.size(); ++i) {
        passed += status_[i].passed;
        any_failed = any_failed || !status_[i].failed.empty();
        any_opened = any_opened || cradles_[i].opened;
    }
    if (refused_by_) return *refused_by_ == cradle::RefusedBy::held_cap_code ? exit_reuse : exit_register;
    if (wrong_model_) return exit_wrong_model;
    if (dealer_.stopped_at_unusable()) return exit_failed;
    if (dealer_.dealt() == 0) return any_opened ? exit_no_pager : exit_port;
    if (any_failed || passed < request_.settings.num_pgrs) return exit_failed;
    return exit_ok;
}

int Gang::run() {
    intr::install();
    intr::set_stop_action(nullptr);  // the parent looks at the signals itself
    // A batch that ends before its first pager needs no cradle.
    if (!dealer_.stopped_at_unusable()) {
        start_workers();
        serve();
    }
    summary();
    return exit_status();
}

}  // namespace

int run_gang(const GangRequest& request) {
    Gang gang(request);
    return gang.run();
}
