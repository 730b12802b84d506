#pragma once
// The configured "AudioController" object that every start-up scene holds:
// its two sources, its effect clips and the mixer groups.
#include <string>
#include <vector>

namespace ov {
class Engine;
class SceneObject;
}

namespace ov::content {

SceneObject& addAudioController(Engine& engine);
// The clips it holds, to be made ahead of it.
const std::vector<std::string>& effectSoundNames();

}  // namespace ov::content
