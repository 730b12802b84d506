#pragma once
// Registers the developer scenes with an engine.

namespace ov {
class Engine;
}

namespace ov::devscenes {

// Call after content's registration (content::registerContent or
// content::beginRegistration): the scenes use its resources and systems.
void registerDeveloperScenes(Engine& engine);

}  // namespace ov::devscenes
