/*
 * Searches the linked family's model table from the top; the first match wins, and callers get a
 * pointer into the table, not a copy.
 */
#include "image/family.h"

#include "image/model.h"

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
