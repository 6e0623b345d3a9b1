#pragma once
// The notched phones' screens, by the pixel size of their current mode
// (width by height, portrait): the screens give these a taller header and
// side insets in landscape.

#include <cstdint>

bool zqIsNotchedScreenPixelSize(int32_t width, int32_t height);
