#include "content/screens/boot_screens.h"

#include "boot/GameLoading.h"
#include "content/kit/layout.h"
#include "platform/engine.h"

namespace ov::content {

void publishBootTargets(LayoutTargets& t, GameLoading& g) {
  t.field("AboutUsPanel", g.AboutUsPanel);
  t.field("LoadingPanel", g.LoadingPanel);
  t.field("LetsGo", g.LetsGo);
  t.field("Dialoguetext", g.Dialoguetext);
  t.field("LoadingPanelText", g.LoadingPanelText);
  t.lines("Dialogues", g.Dialogues);
  t.op("LetsGoOn", g, &GameLoading::LetsGoOn);
}

GameLoading& addBootScreens(Engine& engine) {
  // The controller comes first (its own start waits for the scene to be
  // built), so the layout can bind to it.
  SceneObject& holder = engine.createObject("GameLoading");
  GameLoading& controller = holder.add<GameLoading>();
  LayoutTargets targets;
  publishBootTargets(targets, controller);
  LayoutBuilder(engine, targets, {}).loadFile(kBootLayout);
  return controller;
}

}  // namespace ov::content
