// The messages between the parent of a batch on several cradles and the
// worker of each cradle: one JSON object per line, each with its "type".
//
// How to use them
// ---------------
// * The worker sends a WorkerMessage (it opened its port, waits for a pager,
//   asks for a place, reports a step, is done with a pager, is out of the
//   batch, was stopped); the parent answers a request for a place with a
//   ParentMessage (a Deal, or End when there is no place to give).
// * from_json() throws cradle::Malformed (a std::runtime_error whose text
//   names the field and what is wrong with it) on a message it refuses.
// * Each message's `type` is its name on the line.
// * encode() gives the line to send (without its line end). decode_*()
//   reads one line back: a line that is not JSON, has no known type, lacks a
//   field or holds a field of the wrong kind or out of its range is refused,
//   and `error` says why in words; nothing of it is read.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "workflow/pager_steps.h"

namespace cradle {

// Worker to parent.
struct Ready {  // the port is open
    static constexpr const char* type = "ready";
};
struct Waiting {  // waiting for a pager in the cradle
    static constexpr const char* type = "waiting";
};
struct PlaceWanted {  // a pager answered: which place does it get?
    static constexpr const char* type = "next";
};
enum class StepState { started, passed, failed };
// Who refused a pager before it was touched: the programming register
// because a cap code is held by another pager, or because it failed.
enum class RefusedBy { none, other, held_cap_code, register_fault };
struct StepReport {
    static constexpr const char* type = "step";
    Step step = Step::entry;
    StepState state = StepState::started;
    int rc = 0;  // the link's result when it ended
};
struct PagerDone {
    static constexpr const char* type = "done";
    int pager = 0;        // its place in the batch
    int result = 0;       // 1 when it holds the image, else negative
    std::string refusal;  // why it was not touched; empty when it was
    RefusedBy refused_by = RefusedBy::none;
    std::optional<Step> failed_step;  // the step that failed (none when it passed)
    std::string mismatch;             // verification's first difference in words
};
struct Out {
    static constexpr const char* type = "out";
    std::string reason;        // why the cradle cannot go on
    bool wrong_model = false;  // its pager is not the model asked for
};
struct Stopped {
    static constexpr const char* type = "stopped";
    int pager = 0;  // the pager under way (0: none)
};
using WorkerMessage = std::variant<Ready, Waiting, PlaceWanted, StepReport, PagerDone, Out, Stopped>;

// Parent to worker.
struct Deal {
    static constexpr const char* type = "deal";
    int pager = 0;                      // from 1
    std::array<std::int32_t, 6> ids{};  // its six addresses (0: empty slot)
};
struct End {
    static constexpr const char* type = "end";
    std::string reason;  // why there is no place to give
};
using ParentMessage = std::variant<Deal, End>;

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string encode(const WorkerMessage& message);
std::string encode(const ParentMessage& message);

template <typename Message>
struct Decoded {
    std::optional<Message> message;
    std::string error;  // why the line was refused, when message is empty
};
Decoded<WorkerMessage> decode_worker_message(const std::string& line);
Decoded<ParentMessage> decode_parent_message(const std::string& line);

void to_json(nlohmann::json& j, const Ready& m);
void from_json(const nlohmann::json& j, Ready& m);
void to_json(nlohmann::json& j, const Waiting& m);
void from_json(const nlohmann::json& j, Waiting& m);
void to_json(nlohmann::json& j, const PlaceWanted& m);
void from_json(const nlohmann::json& j, PlaceWanted& m);
void to_json(nlohmann::json& j, const StepReport& m);
void from_json(const nlohmann::json& j, StepReport& m);
void to_json(nlohmann::json& j, const PagerDone& m);
void from_json(const nlohmann::json& j, PagerDone& m);
void to_json(nlohmann::json& j, const Out& m);
void from_json(const nlohmann::json& j, Out& m);
void to_json(nlohmann::json& j, const Stopped& m);
void from_json(const nlohmann::json& j, Stopped& m);
void to_json(nlohmann::json& j, const Deal& m);
void from_json(const nlohmann::json& j, Deal& m);
void to_json(nlohmann::json& j, const End& m);
void from_json(const nlohmann::json& j, End& m);

}  // namespace cradle
