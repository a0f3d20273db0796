#include "cli/config_io.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "config/config_file.h"
#include "config/config_write.h"
#include "config/system_file.h"
#include "config/text_scanner.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "platform/files.h"
#include "tui/system_settings.h"

namespace {

const FamilyModel* first_menu_model() {
    for (const FamilyModel& m : this_family().models)
        if (in_model_menu(m)) return &m;
    return nullptr;
}

// "a wideedit", "an alphaedit".
std::string with_article(const std::string& word) {
    const bool vowel = !word.empty() && std::string("aeiou").find(word[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + word;
}

}  // namespace

void load_site_settings() { load_sys_file("zendomar"); }

std::string model_ids() {
    std::string ids;
    for (const FamilyModel& m : this_family().models)
        if (in_model_menu(m)) ids += (ids.empty() ? "" : ", ") + std::to_string(m.id);
    return ids;
}

std::string select_model(int id) {
    // An empty menu gives a null model for id 0, which the next check turns into a message.
    const FamilyModel* model = id == 0 ? first_menu_model() : find_model(id);
    if (model == nullptr || !in_model_menu(*model))
        return "model " + std::to_string(id) + " is not one of " + this_family().program_name + "'s (" +
               model_ids() + ")";
    if (model->baud == 2400 && system_2400 == 0)
        return "model " + std::to_string(id) + " needs the site settings file zendomar.sys";
    // Nothing global changes before this point, so a refused id leaves the earlier model and image
    // in place.
    pauid = model->id;
    use_model_encoding();
    factory_defaults();
    return "";
}

bool has_family_extension(const std::string& path) {
    const std::string ext = this_family().file_extension;
    // The name must be longer than the extension: with ".cfw", "a.cfw" passes and a bare ".cfw"
    // does not. Case counts, so "A.CFW" is refused.
    return path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

std::string load_config_file(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path + ": is a directory";
    if (!has_family_extension(path))
        return path + ": not " + with_article(this_family().program_name) +
               " configuration file (the name ends in " + this_family().file_extension + ")";
    std::string text;
    if (const int error = files::read_regular_file(path, files::text_file_cap, text); error != 0)
        return path + ": " + files::read_failure_reason(error, files::text_file_cap);
    MemorySource source(text.data(), text.size());
    TextScanner in(source, true);
    // The file's version text stays the file's: what the command line writes
    // (a read, a backup) carries the site's, as a read always does.
    std::array<char, sizeof version> site_version{};
    std::memcpy(site_version.data(), version, sizeof version);
    const int parts = read_config(in);
    std::memcpy(version, site_version.data(), sizeof version);
    if (parts < config_step_count)
        return path + ": malformed configuration file (" + std::to_string(parts) + " of " +
               std::to_string(config_step_count) + " parts readable)";
    return "";
}

std::string save_config_file(const std::string& path) {
    std::string why;
    if (write_config_file(path.c_str(), &why) < 0) return path + ": cannot be written: " + why;
    return "";
}
