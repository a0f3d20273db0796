#include "workflow/cradle_messages.h"

#include <type_traits>

namespace cradle {

namespace {

using nlohmann::json;

constexpr std::int32_t highest_address = 2097151;

const json& field(const json& j, const char* key) {
    const auto found = j.find(key);
    if (found == j.end()) throw Malformed(std::string("it has no \"") + key + "\"");
    return *found;
}

std::int64_t integer(const json& j, const char* key, std::int64_t low, std::int64_t high) {
    const json& v = field(j, key);
    if (!v.is_number_integer()) throw Malformed(std::string("its \"") + key + "\" is not a whole number");
    const std::int64_t n = v.get<std::int64_t>();
    if (n < low || n > high)
        throw Malformed(std::string("its \"") + key + "\" is " + std::to_string(n) + ", outside " +
                        std::to_string(low) + ".." + std::to_string(high));
    return n;
}

int any_int(const json& j, const char* key) {
    return static_cast<int>(integer(j, key, INT32_MIN, INT32_MAX));
}

std::string text(const json& j, const char* key) {
    const json& v = field(j, key);
    if (!v.is_string()) throw Malformed(std::string("its \"") + key + "\" is not a text");
    return v.get<std::string>();
}

constexpr int step_count = static_cast<int>(Step::backup) + 1;

Step step_named(const std::string& name) {
    for (int i = 0; i < step_count; ++i)
        if (name == step_name(static_cast<Step>(i))) return static_cast<Step>(i);
    throw Malformed("its step \"" + name + "\" is no step of a pager");
}

const char* state_name(StepState state) {
    switch (state) {
    case StepState::started: return "started";
    case StepState::passed: return "passed";
    case StepState::failed: return "failed";
    }
    return "started";
}

StepState state_named(const std::string& name) {
    for (const StepState s : {StepState::started, StepState::passed, StepState::failed})
        if (name == state_name(s)) return s;
    throw Malformed("its state \"" + name + "\" is none of started, passed, failed");
}

const char* refused_by_name(RefusedBy by) {
    switch (by) {
    case RefusedBy::none: return "";
    case RefusedBy::other: return "other";
    case RefusedBy::held_cap_code: return "held_cap_code";
    case RefusedBy::register_fault: return "register_fault";
    }
    return "";
}

RefusedBy refused_by_named(const std::string& name) {
    for (const RefusedBy by :
         {RefusedBy::none, RefusedBy::other, RefusedBy::held_cap_code, RefusedBy::register_fault})
        if (name == refused_by_name(by)) return by;
    throw Malformed("its refusal by \"" + name + "\" is none of other, held_cap_code, register_fault");
}

template <typename Variant, std::size_t index = 0>
Decoded<Variant> decode_as(const json& j, const std::string& type) {
    if constexpr (index == std::variant_size_v<Variant>) {
        return {std::nullopt, "a message of unknown type \"" + type + "\""};
    } else {
        using Message = std::variant_alternative_t<index, Variant>;
        if (type != Message::type) return decode_as<Variant, index + 1>(j, type);
        try {
            Message message;
            from_json(j, message);
            return {Variant(std::move(message)), {}};
        } catch (const Malformed& e) {
            return {std::nullopt, "a \"" + type + "\" message that cannot be read: " + e.what()};
        }
    }
}

template <typename Variant>
Decoded<Variant> decode(const std::string& line) {
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object()) return {std::nullopt, "a line that is not a JSON object"};
    const auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return {std::nullopt, "a message without its \"type\""};
    return decode_as<Variant>(j, type->get<std::string>());
}

template <typename Variant>
std::string encode_any(const Variant& message) {
    return std::visit(
        [](const auto& m) {
            json j;
            to_json(j, m);
            j["type"] = std::decay_t<decltype(m)>::type;
            return j.dump(-1, ' ', false, json::error_handler_t::replace);
        },
        message);
}

}  // namespace

void to_json(json& j, const Ready&) { j = json::object(); }
void from_json(const json&, Ready&) {}
void to_json(json& j, const Waiting&) { j = json::object(); }
void from_json(const json&, Waiting&) {}
void to_json(json& j, const PlaceWanted&) { j = json::object(); }
void from_json(const json&, PlaceWanted&) {}

void to_json(json& j, const StepReport& m) {
    j = {{"step", step_name(m.step)}, {"state", state_name(m.state)}, {"rc", m.rc}};
}
void from_json(const json& j, StepReport& m) {
    m.step = step_named(text(j, "step"));
    m.state = state_named(text(j, "state"));
    m.rc = any_int(j, "rc");
}

void to_json(json& j, const PagerDone& m) {
    j = {{"pager", m.pager},
         {"result", m.result},
         {"refusal", m.refusal},
         {"refused_by", refused_by_name(m.refused_by)},
         {"failed_step", m.failed_step ? step_name(*m.failed_step) : ""},
         {"mismatch", m.mismatch}};
}
void from_json(const json& j, PagerDone& m) {
    m.pager = static_cast<int>(integer(j, "pager", 1, INT32_MAX));
    m.result = any_int(j, "result");
    m.refusal = text(j, "refusal");
    m.refused_by = refused_by_named(text(j, "refused_by"));
    const std::string failed = text(j, "failed_step");
    m.failed_step = failed.empty() ? std::nullopt : std::optional<Step>(step_named(failed));
    m.mismatch = text(j, "mismatch");
}

void to_json(json& j, const Out& m) { j = {{"reason", m.reason}, {"wrong_model", m.wrong_model}}; }
void from_json(const json& j, Out& m) {
    m.reason = text(j, "reason");
    const json& wrong = field(j, "wrong_model");
    if (!wrong.is_boolean()) throw Malformed("its \"wrong_model\" is neither true nor false");
    m.wrong_model = wrong.get<bool>();
}

void to_json(json& j, const Stopped& m) { j = {{"pager", m.pager}}; }
void from_json(const json& j, Stopped& m) { m.pager = static_cast<int>(integer(j, "pager", 0, INT32_MAX)); }

void to_json(json& j, const Deal& m) { j = {{"pager", m.pager}, {"ids", m.ids}}; }
void from_json(const json& j, Deal& m) {
    m.pager = static_cast<int>(integer(j, "pager", 1, INT32_MAX));
    const json& ids = field(j, "ids");
    if (!ids.is_array() || ids.size() != m.ids.size()) throw Malformed("its \"ids\" are not six addresses");
    for (std::size_t slot = 0; slot < m.ids.size(); ++slot) {
        const json one = {{"address", ids[slot]}};
        m.ids[slot] = static_cast<std::int32_t>(integer(one, "address", 0, highest_address));
    }
}

void to_json(json& j, const End& m) { j = {{"reason", m.reason}}; }
void from_json(const json& j, End& m) { m.reason = text(j, "reason"); }

std::string encode(const WorkerMessage& message) { return encode_any(message); }
std::string encode(const ParentMessage& message) { return encode_any(message); }

Decoded<WorkerMessage> decode_worker_message(const std::string& line) { return decode<WorkerMessage>(line); }
Decoded<ParentMessage> decode_parent_message(const std::string& line) { return decode<ParentMessage>(line); }

}  // namespace cradle
