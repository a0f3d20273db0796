// The frame's model lines of wideedit.
#include "forms/screen_layout.h"

namespace {
constexpr ModelLine wide_models[] = {
    {97, "Vantoria 512  Baud KM9-51P"},
    {100, "Vantoria 1200 Baud KM9-51R"},
    {103, "Vantoria 2400 Baud KM9-51T"},
};
constexpr ScreenFamily wide_screen{wide_models, true};
}  // namespace

const ScreenFamily& screen_family() { return wide_screen; }
