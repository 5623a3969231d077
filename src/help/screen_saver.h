// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

#include "console/console.h"

namespace brevanto {

// Blanks the screen and lets a small yellow box wander over it until a key is
// pressed; reads that key's first byte and drops it. The screen is left black
// with at most the box on it: restoring it is the caller's work. The generator
// is seeded from the time of day unless a seed is given (tests).
void ShowScreenSaver(Console& console, std::optional<std::uint32_t> seed = std::nullopt);

}  // namespace brevanto
