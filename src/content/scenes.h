#pragma once
// One registration function per scene or resource family of the build.
namespace ov {
class Engine;
}

namespace ov::content {

inline constexpr const char* kEmptySceneName = "Empty";
void registerEmptyScene(Engine& engine);

// Generated meshes, a panel with a text, a button that changes it and a slider.
inline constexpr const char* kShowcaseSceneName = "Showcase";
void registerShowcaseScene(Engine& engine);

}  // namespace ov::content
