// The frame's model lines of alphaedit.
#include "forms/screen_layout.h"

namespace {
constexpr ModelLine alpha_models[] = {
    {98, "Tirovan 512  Baud KM9-50P"},
    {101, "Tirovan 1200 Baud KM9-50R"},
    {104, "Tirovan 2400 Baud KM9-50T"},
};
constexpr ScreenFamily alpha_screen{alpha_models, false};
}  // namespace

const ScreenFamily& screen_family() { return alpha_screen; }
