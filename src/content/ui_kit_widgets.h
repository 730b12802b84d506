#pragma once
// Interface builders for menu screens: placed elements, panels, labels,
// buttons with the pressed look and an optional key, sliders and option
// strips. One palette keeps the menus coherent. Coordinates are canvas units
// of a 1920x1080 reference canvas (y up, anchors in the parent).
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content::kit {

struct Palette {
  Color backdrop{0.05f, 0.07f, 0.10f, 0.96f};  // full-screen overlays
  Color panel{0.08f, 0.11f, 0.16f, 0.90f};     // cards and bars
  Color panelLight{0.16f, 0.21f, 0.29f, 0.95f};
  Color accent{0.98f, 0.66f, 0.16f, 1};        // the main action
  Color action{0.22f, 0.50f, 0.86f, 1};        // ordinary buttons
  Color danger{0.86f, 0.27f, 0.22f, 1};
  Color ok{0.20f, 0.66f, 0.32f, 1};
  Color text{0.96f, 0.97f, 0.99f, 1};
  Color muted{0.70f, 0.75f, 0.82f, 1};
  Color dark{0.08f, 0.08f, 0.10f, 1};
  Color gold{1.0f, 0.82f, 0.25f, 1};
};
const Palette& palette();

struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};
};

// An element placed in its parent.
SceneObject& element(Engine& e, const std::string& name, SceneObject& parent, const Place& place);
// An element filling its parent.
SceneObject& filling(Engine& e, const std::string& name, SceneObject& parent);
// A rounded card of one colour.
SceneObject& panel(Engine& e, const std::string& name, SceneObject& parent, const Place& place, Color color);
// A full-screen overlay of one colour, hidden until something shows it.
SceneObject& overlay(Engine& e, const std::string& name, SceneObject& parent, Color color);

struct LabelStyle {
  LabelStyle(float size_ = 34, Color color_ = palette().text, TextAnchor alignment_ = TextAnchor::MiddleCenter,
             bool bold_ = true)
      : size(size_), color(color_), alignment(alignment_), bold(bold_) {}
  float size;
  Color color;
  TextAnchor alignment;
  bool bold;
};
Text& label(Engine& e, const std::string& name, SceneObject& parent, const Place& place, const std::string& words,
            const LabelStyle& style = {});
// A label filling its parent.
Text& caption(Engine& e, SceneObject& parent, const std::string& words, const LabelStyle& style = {});

struct ButtonStyle {
  ButtonStyle(Color face_ = palette().action, float fontSize_ = 32, Color textColor_ = palette().text,
              std::string key_ = {}, std::string hint_ = {})
      : face(face_), fontSize(fontSize_), textColor(textColor_), key(std::move(key_)), hint(std::move(hint_)) {}
  Color face;
  float fontSize;
  Color textColor;
  std::string key;   // a key that clicks it ("Escape"), or none
  std::string hint;  // how the key shows in key lists ("Esc")
};
// A rounded button whose face tints on press and shows a growing ring; its
// caption is the child "Text".
Button& button(Engine& e, const std::string& name, SceneObject& parent, const Place& place,
               const std::string& words, const ButtonStyle& style = {});
// A small round dot (a guide notification), hidden.
SceneObject& dot(Engine& e, const std::string& name, SceneObject& parent, Vec2 position);

// A horizontal slider with a track, a fill and a handle.
Slider& slider(Engine& e, const std::string& name, SceneObject& parent, const Place& place, float min, float max,
               Color fill = palette().accent);

// A row of `count` images "Option (1)".."Option (count)" side by side, white.
SceneObject& optionStrip(Engine& e, const std::string& name, SceneObject& parent, const Place& place, int count);

}  // namespace ov::content::kit
