#include "content/content.h"

#include "content/audio_setup.h"
#include "content/autopilot_sites.h"
#include "content/cargo_models.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "content/tables.h"
#include "content/vehicle_resources.h"
#include "content/world_environment.h"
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
  registerYardScene(engine);
  registerTutorialScene(engine);
  registerSkyScene(engine);
  registerEffectsScene(engine);
  registerShowcaseScene(engine);
  registerCargoModels(engine);
  registerWorldScene(engine);
  registerLookScene(engine);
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
