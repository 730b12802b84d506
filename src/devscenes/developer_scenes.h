#pragma once
// The developer scenes, opened with --scene: a test yard, the sky, the
// interface effects, the generated-mesh showcase, the World showcase and the
// look kit. They are built from content's parts and live in content's
// namespace, where the scripts and tests know their names.

namespace ov {
class Engine;
}

namespace ov::content {

// A test yard to drive the first truck and couple the first trailer.
inline constexpr const char* kYardSceneName = "Yard";
void registerYardScene(Engine& engine);

// The sky showcase: the day-and-weather buttons and the weather report.
inline constexpr const char* kSkySceneName = "Sky";
void registerSkyScene(Engine& engine);

// The interface effects showcase.
inline constexpr const char* kEffectsSceneName = "Effects";
void registerEffectsScene(Engine& engine);

// Generated meshes, a panel with a text, a button that changes it and a slider.
inline constexpr const char* kShowcaseSceneName = "Showcase";
void registerShowcaseScene(Engine& engine);

// The World showcase: zones, starting and finish points, the minimap and the
// trailer's cargo.
inline constexpr const char* kWorldSceneName = "World";
void registerWorldScene(Engine& engine);

// The look kit on one screen: palette, type sizes, button states, icons, gauges.
inline constexpr const char* kLookSceneName = "Look";
void registerLookScene(Engine& engine);

}  // namespace ov::content
