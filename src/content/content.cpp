#include "content/content.h"

#include "content/assets/audio_setup.h"
#include "content/assets/autopilot_sites.h"
#include "content/assets/cargo_models.h"
#include "content/assets/sounds.h"
#include "content/assets/vehicle_resources.h"
#include "content/assets/world_environment.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace ov::content {

void registerContent(Engine& engine) {
  beginRegistration(engine);
  finishRegistration(engine);
}

void beginRegistration(Engine& engine) {
  startLoadingTables();
  sounds::makeAhead(effectSoundNames());  // the boot scene's, while the window opens
  AudioSystem::of(engine);  // before any frame runs, so no system is added mid-frame
  TweenSystem::init(engine);
  registerBootScene(engine);
  registerEmptyScene(engine);
  registerVehicleResources(engine);
  registerTutorialScene(engine);
  registerCargoModels(engine);
  registerFreeDriveScene(engine);
  registerPlayModeScene(engine);
  registerHomeScene(engine);
  registerAutopilotSites(engine);
}

void finishRegistration(Engine& engine) {
  loadAllTables();  // a broken table stops start-up here, naming file, entry and fault
  registerWorldResources(engine);
}

std::string firstSceneName() { return kBootSceneName; }

}  // namespace ov::content
