#pragma once
// One registration function per scene or resource family of the build.
namespace ov {
class Engine;
}

namespace ov::content {

inline constexpr const char* kEmptySceneName = "Empty";
void registerEmptyScene(Engine& engine);

// The interface effects showcase.
inline constexpr const char* kEffectsSceneName = "Effects";
void registerEffectsScene(Engine& engine);

}  // namespace ov::content
