#include "content/boot_screens.h"

#include "boot/GameLoading.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

const Color kNight{0.07f, 0.10f, 0.15f, 1};
const Color kAmber{0.98f, 0.72f, 0.20f, 1};
const Color kPaper{0.93f, 0.94f, 0.96f, 1};
const Color kMist{0.62f, 0.68f, 0.76f, 1};

// The about-us text: one entry per line, breaks included.
const std::vector<std::string> kAboutUs = {
    "Welcome to Ostrevine! We are a small team who love long roads, heavy loads and quiet sunsets.\n\n",
    "Hitch a trailer, pick your cargo and bring it in safely and on time.\n\n",
    "Earn gold, grow your fleet, and enjoy the drive.\n",
};

RectTransform& place(SceneObject& obj, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = {0, 0}, Vec2 position = {0, 0}) {
  auto& r = *obj.get<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.sizeDelta = size;
  r.anchoredPosition = position;
  return r;
}

SceneObject& fullScreenPanel(Engine& engine, SceneObject& parent, const char* name, Color color) {
  SceneObject& panel = createElement(engine, name, parent);
  panel.get<RectTransform>()->stretchToParent();
  panel.addWith<Image>([&](Image& i) { i.color = color; });
  panel.setActive(false);  // the controller shows the one it needs
  return panel;
}

Text& label(Engine& engine, SceneObject& parent, const char* name, const std::string& text, float fontSize,
            Color color, TextAnchor alignment, bool bold) {
  SceneObject& obj = createElement(engine, name, parent);
  return obj.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
  });
}

}  // namespace

GameLoading& addBootScreens(Engine& engine) {
  SceneObject& canvas = createCanvas(engine, "BootCanvas");

  SceneObject& about = fullScreenPanel(engine, canvas, "AboutUsPanel", kNight);
  Text& title = label(engine, about, "Title", "ABOUT US", 72, kAmber, TextAnchor::MiddleCenter, true);
  place(title.object(), {0, 1}, {1, 1}, {0, 160}, {0, -140});
  Text& dialogue = label(engine, about, "Dialoguetext", "", 44, kPaper, TextAnchor::UpperCenter, false);
  place(dialogue.object(), {0.12f, 0.28f}, {0.88f, 0.78f});
  dialogue.lineSpacing = 1.2f;

  SceneObject& letsGo = createElement(engine, "LetsGo", about);
  place(letsGo, {0.5f, 0.14f}, {0.5f, 0.14f}, {440, 130});
  letsGo.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = 28;
    i.color = kAmber;
  });
  Button& button = letsGo.add<Button>();
  Text& go = label(engine, letsGo, "Text", "LET'S GO", 52, kNight, TextAnchor::MiddleCenter, true);
  go.object().get<RectTransform>()->stretchToParent();
  letsGo.setActive(false);  // shown once every line has appeared

  SceneObject& loading = fullScreenPanel(engine, canvas, "LoadingPanel", kNight);
  Text& name = label(engine, loading, "GameTitle", "OSTREVINE", 96, kAmber, TextAnchor::MiddleCenter, true);
  place(name.object(), {0, 0.55f}, {1, 0.75f});
  Text& caption = label(engine, loading, "LoadingPanelText", "", 48, kMist, TextAnchor::MiddleCenter, false);
  place(caption.object(), {0, 0.35f}, {1, 0.5f});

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
