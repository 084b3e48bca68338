// The host's colour index (1 to 255) as an RGB colour for a picture on white.
#pragma once
#include <string>

namespace cadhost {

// "#rrggbb". Index 7 (white or black by the background) and anything outside 1 to
// 255 draw black.
std::string aciColorHex(int index);

}  // namespace cadhost
