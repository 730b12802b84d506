#pragma once
// Menu-screen conveniences over the look kit (ui_style.h): elements placed
// by one Place, labels that sit on the named element itself (scene code finds
// them by name), buttons with an optional key, guide dots, sliders and option
// strips. Colours, type sizes and button looks are the look kit's; this layer
// only names them for the menus. Coordinates are canvas units of the
// 1920x1080 reference canvas (y up, anchors in the parent).
#include <string>
#include <utility>

#include "content/kit/ui_style.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content::kit {

// The look kit's palette under the names the menus use.
struct Palette {
  Color backdrop = ui::palette::backdrop;         // full-screen overlays
  Color panel = ui::palette::panel;               // cards and bars
  Color panelLight{0.15f, 0.21f, 0.30f, 0.97f};  // rows inside a card (between panel and secondary)
  Color accent = ui::palette::accent;             // the main action
  Color action = ui::palette::secondary;          // ordinary buttons
  Color danger = ui::palette::danger;
  Color ok = ui::palette::chosen;
  Color text = ui::palette::ink;
  Color muted = ui::palette::inkMuted;
  Color dark = ui::palette::inkDark;
  Color gold = ui::palette::accent;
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
  ButtonStyle(Color face_ = palette().action, float fontSize_ = 32, std::string key_ = {}, std::string hint_ = {})
      : face(face_), fontSize(fontSize_), key(std::move(key_)), hint(std::move(hint_)) {}
  Color face;        // picks the role (see button())
  float fontSize;
  std::string key;   // a key that clicks it ("Escape"), or none
  std::string hint;  // how the key shows in key lists ("Esc")
};
// The look kit's button (ui::button) in the role its face names: accent or
// gold is Primary, danger is Danger, anything else Secondary. Its caption is
// the child "Text", in the role's ink; pressing it also flashes a ring.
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
