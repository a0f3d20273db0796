#include "image/family.h"

#include "image/model.h"

namespace {

// The numbers `number_of` gives for the models it gives one for (not 0).
template <typename NumberOf>
std::string joined(const PagerFamily& family, const char* separator, NumberOf number_of) {
    std::string text;
    for (const FamilyModel& m : family.models)
        if (const int n = number_of(m); n != 0) text += (text.empty() ? "" : separator) + std::to_string(n);
    return text;
}

}  // namespace

std::string menu_model_ids(const PagerFamily& family, const char* separator) {
    return joined(family, separator, [](const FamilyModel& m) { return in_model_menu(m) ? m.id : 0; });
}

std::string reported_model_bytes(const PagerFamily& family, const char* separator) {
    return joined(family, separator, [](const FamilyModel& m) { return m.model_byte; });
}

const FamilyModel* find_model(int id) {
    for (const FamilyModel& m : this_family().models)
        if (m.id == id) return &m;
    return nullptr;
}

const FamilyModel* model_with_baud(int baud) {
    for (const FamilyModel& m : this_family().models)
        if (m.baud == baud) return &m;
    return nullptr;
}

bool is_family_model_byte(int byte) {
    // A zero model_byte marks a refused model, so without this test a reported 0 would match such
    // a row.
    if (byte == 0) return false;
    for (const FamilyModel& m : this_family().models)
        if (m.model_byte == byte) return true;
    return false;
}

void use_model_encoding() {
    const FamilyModel* model = find_model(pauid);
    if (model != nullptr && model->encoding_family >= 0)
        pajid = static_cast<decltype(pajid)>(model->encoding_family);
}
