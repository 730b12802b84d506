#include "content/content.h"

#include "content/scenes.h"
#include "content/vehicle_resources.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace ov::content {

void registerContent(Engine& engine) {
  AudioSystem::of(engine);  // before any frame runs, so no system is added mid-frame
  registerBootScene(engine);
  registerEmptyScene(engine);
  registerVehicleResources(engine);
  registerYardScene(engine);
}

std::string firstSceneName() { return kBootSceneName; }

}  // namespace ov::content
