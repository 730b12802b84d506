#pragma once
// Painted lettering for signs in the world: capitals, digits and spaces in
// a 5x7 block type, each row's run of painted cells one quad, merged
// into the sign's own mesh (there is no text in the 3D renderer).
#include <string>

#include "content/kit/kit.h"

namespace ov::content {

// Whether every character of `text` is one the type has (A-Z, 0-9, space,
// and lower-case letters, painted as capitals).
bool paintable(const std::string& text);
// The width `text` takes when painted `height` tall.
float paintedWidth(const std::string& text, float height);
// Paints `text` centred on `centre`, reading along +x and facing -z before
// the turn by `yawDegrees` about +y; the letters stand `depth` proud of the
// board, one quad per run of painted cells. Characters the type lacks are left as gaps.
void paintText(MeshBuilder& m, const std::string& text, Vec3 centre, float yawDegrees, float height, Color color,
               float depth = 0.04f);

}  // namespace ov::content
