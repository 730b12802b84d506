#pragma once
// The two preferences behind the heads-up display's transparency, in one
// place for the components that read them.
namespace ov::hud {

inline constexpr const char* kTransparencyKey = "Transparency";            // float 0..1, default 1
inline constexpr float kTransparencyDefault = 1.0f;
inline constexpr const char* kTransparencyFirstTimeKey = "TransparencyFirstTime";  // "No" until the first HUD
inline constexpr const char* kTransparencyFirstTimeDefault = "No";

}  // namespace ov::hud
