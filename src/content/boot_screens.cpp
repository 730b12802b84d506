/*
 * Lays out two full-screen panels on one canvas, both hidden at first, and hands their parts to
 * the GameLoading controller that switches between them. The widgets are made first because the
 * controller's fields take their addresses, and the button is bound last because it needs the
 * controller.
 */
#include "content/boot_screens.h"

#include "boot/GameLoading.h"
#include "platform/engine.h"
#include "content/ui_style.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

// The about-us text: one entry per line, breaks included.
const std::vector<std::string> kAboutUs = {
    "Welcome to Ostrevine! We are a small team who love long roads, heavy loads and quiet sunsets.\n\n",
    "Hitch a trailer, pick your cargo and bring it in safely and on time.\n\n",
    "Earn gold, grow your fleet, and enjoy the drive.\n",
};

SceneObject& fullScreenPanel(Engine& engine, SceneObject& parent, const char* name) {
  SceneObject& panel = ui::backdrop(engine, parent, name);
  panel.setActive(false);  // the controller shows the one it needs
  return panel;
}

}  // namespace

GameLoading& addBootScreens(Engine& engine) {
  SceneObject& canvas = ui::canvas(engine, "BootCanvas");

  SceneObject& about = fullScreenPanel(engine, canvas, "AboutUsPanel");
  Text& title = ui::label(engine, about, "Title", "ABOUT US", ui::type::title, ui::palette::accent,
                          TextAnchor::MiddleCenter, true);
  ui::place(title.object(), {0, 1}, {1, 1}, {0, 160}, {0, -140});
  // Starts empty; the lines themselves go to the controller separately as Dialogues.
  Text& dialogue = ui::label(engine, about, "Dialoguetext", "", 44, ui::palette::ink, TextAnchor::UpperCenter);
  ui::place(dialogue.object(), {0.12f, 0.28f}, {0.88f, 0.78f});
  dialogue.lineSpacing = 1.2f;

  Button& button = ui::button(engine, about, "LetsGo", "LET'S GO", ui::ButtonRole::Primary, {0.5f, 0.14f}, {0, 0},
                              {440, 130});
  SceneObject& letsGo = button.object();
  // The label below spells the key out by hand, so a change of key has to be made in both places.
  letsGo.addWith<KeyShortcut>([](KeyShortcut& k) {
    k.key = "Return";
    k.hint = "Enter";
  });
  // A child of the button, so it is hidden and shown together with it.
  Text& hint = ui::label(engine, letsGo, "KeyHint", "or press Enter", ui::type::small, ui::palette::inkMuted);
  ui::place(hint.object(), {0.5f, 0}, {0.5f, 0}, {440, 40}, {0, -36});
  letsGo.setActive(false);  // shown once every line has appeared

  SceneObject& loading = fullScreenPanel(engine, canvas, "LoadingPanel");
  Text& name = ui::label(engine, loading, "GameTitle", "OSTREVINE", ui::type::hero, ui::palette::accent,
                         TextAnchor::MiddleCenter, true);
  // The title's band runs from 0.55 to 0.75 and the caption's from 0.35 to 0.5, which keeps a gap
  // of 0.05 between them.
  ui::place(name.object(), {0, 0.55f}, {1, 0.75f});
  Text& caption = ui::label(engine, loading, "LoadingPanelText", "", 48, ui::palette::inkMuted);
  ui::place(caption.object(), {0, 0.35f}, {1, 0.5f});

  // Sits on the canvas rather than on a panel, because both panels start inactive.
  GameLoading& controller = canvas.addWith<GameLoading>([&](GameLoading& g) {
    g.AboutUsPanel = &about;
    g.LoadingPanel = &loading;
    g.LetsGo = &letsGo;
    g.Dialogues = kAboutUs;
    g.Dialoguetext = &dialogue;
    g.LoadingPanelText = &caption;
  });
  button.bindClick(controller, &GameLoading::LetsGoOn);
  return controller;
}

}  // namespace ov::content
