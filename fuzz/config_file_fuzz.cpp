// Any bytes as a configuration file, loaded into the image through the
// family's encoders: the reader stays inside its buffers and the image keeps
// its invariants.
#include "config/config_file.h"
#include "image/defaults.h"
#include "image/pager_image.h"
#include "tui/system_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_pager_image();
    factory_defaults();
    read_config_text(data, size);

    for (int entry : rom)
        if (entry < 0 || entry > 255) __builtin_trap();
    const PagerImage& image = pager_image;
    for (const auto* text :
         {&image.tei01, &image.tei03, &image.tei05, &image.tei07, &image.tei09, &image.tei011, &image.tei013,
          &image.tei015, &image.tei017, &image.tei019, &image.pwr01})
        if (!terminated(text->data(), text->size())) __builtin_trap();
    if (!terminated(version, sizeof version) || !terminated(image.pagerpsw.data(), image.pagerpsw.size()))
        __builtin_trap();
    return 0;
}
