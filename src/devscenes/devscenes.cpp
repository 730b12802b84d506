/*
 * Calls the register function of each developer scene on the given engine; a new scene needs its
 * own call here.
 */
#include "devscenes/devscenes.h"

#include "devscenes/developer_scenes.h"

namespace ov::devscenes {

void registerDeveloperScenes(Engine& engine) {
  content::registerYardScene(engine);
  content::registerSkyScene(engine);
  content::registerEffectsScene(engine);
  content::registerShowcaseScene(engine);
  content::registerWorldScene(engine);
  content::registerLookScene(engine);
}

}  // namespace ov::devscenes
