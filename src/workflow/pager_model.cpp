#include "workflow/pager_model.h"

#include <cstring>

#include "config/config_file.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "tui/system_settings.h"

namespace {

const FamilyModel* model_of_byte(int reported) {
    for (const FamilyModel& m : this_family().models)
        if (m.model_byte != 0 && m.model_byte == reported) return &m;
    return nullptr;
}

bool agrees(const FamilyModel& asked, const FamilyModel& reported) {
    if (asked.id == reported.id) return true;
    return asked.model_byte == 0 && asked.baud == 2400 && reported.baud == 1200;
}

}  // namespace

PagerModel model_for_pager(int reported, int asked) {
    const FamilyModel* pager = model_of_byte(reported);
    if (pager == nullptr)
        return {0, "the pager reports model byte " + std::to_string(reported) + ", no model of " +
                       this_family().program_name};
    if (asked == 0) return {pager->id, ""};
    const FamilyModel* wanted = find_model(asked);
    if (wanted != nullptr && agrees(*wanted, *pager)) return {wanted->id, ""};
    return {0, "the pager in the cradle is model " + std::to_string(pager->id) + ", not model " +
                   std::to_string(asked) + " (--model); nothing was written"};
}

void encode_image_for_model(int id) {
    if (id == pauid) return;
    use_model_encoding();  // the encoding the image holds, whatever a handshake set since
    const std::string text = format_config();
    char site_version[sizeof version];
    std::memcpy(site_version, version, sizeof version);
    pauid = id;
    use_model_encoding();
    factory_defaults();
    read_config_text(text.data(), text.size());
    std::memcpy(version, site_version, sizeof version);
}
