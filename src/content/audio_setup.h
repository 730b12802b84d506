#pragma once
// The configured "AudioController" object that every start-up scene holds:
// its two sources, its effect clips and the mixer groups.
namespace ov {
class Engine;
class SceneObject;
}

namespace ov::content {

SceneObject& addAudioController(Engine& engine);

}  // namespace ov::content
