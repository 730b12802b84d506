#include "content/boot_screens.h"

#include "boot/GameLoading.h"
#include "content/layout.h"
#include "platform/engine.h"

namespace ov::content {

namespace {

// The about-us text: one entry per line, breaks included.
const std::vector<std::string> kAboutUs = {
    "Welcome to Ostrevine! We are a small team who love long roads, heavy loads and quiet sunsets.\n\n",
    "Hitch a trailer, pick your cargo and bring it in safely and on time.\n\n",
    "Earn gold, grow your fleet, and enjoy the drive.\n",
};

}  // namespace

void publishBootTargets(LayoutTargets& t, GameLoading& g) {
  t.field("AboutUsPanel", g.AboutUsPanel);
  t.field("LoadingPanel", g.LoadingPanel);
  t.field("LetsGo", g.LetsGo);
  t.field("Dialoguetext", g.Dialoguetext);
  t.field("LoadingPanelText", g.LoadingPanelText);
  t.op("LetsGoOn", g, &GameLoading::LetsGoOn);
}

GameLoading& addBootScreens(Engine& engine) {
  // The controller sits on the canvas; it is created first (its own start
  // waits for the scene to be built) so the layout can bind to it.
  SceneObject& holder = engine.createObject("GameLoading");
  GameLoading& controller = holder.addWith<GameLoading>([](GameLoading& g) { g.Dialogues = kAboutUs; });
  LayoutTargets targets;
  publishBootTargets(targets, controller);
  LayoutBuilder(engine, targets, {}).loadFile(kBootLayout);
  return controller;
}

}  // namespace ov::content
