/*
 * Builds menu widgets by combining the look kit's builders with plain elements, and returns each
 * one already attached to its parent. Position and size come in as a Place, while style structs
 * carry the type and colour choices. Labels, captions and buttons share one lower limit on type
 * size. Overlays, dots and a button's press ring start inactive, and other code shows them later.
 */
#include "content/kit/ui_kit_widgets.h"

#include <algorithm>

#include "presentation/OnPressed.h"

namespace ov::content::kit {

// A function-local static is built on first use, so the default arguments of LabelStyle and
// ButtonStyle can call this at any time.
const Palette& palette() {
  static const Palette p;
  return p;
}

SceneObject& element(Engine& e, const std::string& name, SceneObject& parent, const Place& place) {
  return createElement(e, name, parent, place.anchor, place.position, place.size);
}

SceneObject& filling(Engine& e, const std::string& name, SceneObject& parent) {
  SceneObject& o = createElement(e, name, parent);
  o.get<RectTransform>()->stretchToParent();
  return o;
}

SceneObject& panel(Engine& e, const std::string& name, SceneObject& parent, const Place& place, Color color) {
  // The look kit's card (outline and radius), in the colour asked for.
  SceneObject& o = ui::panel(e, parent, name, place.anchor, place.position, place.size);
  // Replaces only the fill that ui::panel set; its outline and corner radius stay.
  o.get<Image>()->color = color;
  return o;
}

SceneObject& overlay(Engine& e, const std::string& name, SceneObject& parent, Color color) {
  SceneObject& o = filling(e, name, parent);
  addImage(o, color, SpriteKind::Solid);
  o.setActive(false);
  return o;
}

namespace {

// Applies everything in the style but the colour, which label() and caption() hand over themselves
// when they create the text.
Text& styled(Text& t, const LabelStyle& style) {
  t.fontSize = std::max(style.size, ui::kMinTextUnits);
  t.alignment = style.alignment;
  t.bold = style.bold;
  return t;
}

// Matches red, green and blue exactly and ignores alpha, so a half-transparent accent is still
// Primary. A colour that is slightly off, or any other palette entry such as ok, falls through to
// Secondary.
ui::ButtonRole roleOf(Color face) {
  auto same = [&](Color c) { return c.r == face.r && c.g == face.g && c.b == face.b; };
  if (same(palette().accent) || same(palette().gold)) return ui::ButtonRole::Primary;
  if (same(palette().danger)) return ui::ButtonRole::Danger;
  return ui::ButtonRole::Secondary;
}

}  // namespace

// The text sits on the named element itself, so scene code can find it by
// that name ("StartOrFinishText").
Text& label(Engine& e, const std::string& name, SceneObject& parent, const Place& place, const std::string& words,
            const LabelStyle& style) {
  SceneObject& o = element(e, name, parent, place);
  return styled(o.addWith<Text>([&](Text& t) {
    t.text = words;
    t.color = style.color;
  }),
                style);
}

// ui::label gives the text its own alignment and weight first; styled() then overwrites them with
// the style's.
Text& caption(Engine& e, SceneObject& parent, const std::string& words, const LabelStyle& style) {
  return styled(ui::label(e, parent, "Text", words, style.size, style.color), style);
}

Button& button(Engine& e, const std::string& name, SceneObject& parent, const Place& place,
               const std::string& words, const ButtonStyle& style) {
  // The face colour is not painted as given: it only selects a role, and the role supplies the
  // colours of the body and the ink.
  Button& b = ui::button(e, parent, name, words, roleOf(style.face), place.anchor, place.position, place.size);
  SceneObject& o = b.object();
  // Relies on ui::button naming its caption child "Text"; the two names must change together.
  Text& text = *o.findChild("Text")->get<Text>();
  text.fontSize = std::max(style.fontSize, ui::kMinTextUnits);
  // The child stays in place, only hidden, because the button's ButtonLook still refers to it as
  // its content.
  if (words.empty()) text.object().setActive(false);
  // Pressing also flashes a ring out from the face (the menus' touch
  // feedback on top of the kit's sunk body).
  SceneObject& ring = filling(e, "Outline", o);
  // The radius equals the look kit's button radius, so the ring follows the face's corners. It is
  // no raycast target, which leaves presses to the button beneath.
  addImage(ring, Color{1, 1, 1, 0.35f}, SpriteKind::Rounded).cornerRadius = 22;
  ring.get<Image>()->raycastTarget = false;
  ring.setActive(false);
  OnPressed& look = o.addWith<OnPressed>([&](OnPressed& p) {
    p.Outline = &ring;
    p.OutlineScale = 1.12f;
    p.OutlineScaleDuration = 0.18f;
  });
  // The handlers outlive this function, so they capture the Ref by value and not the local names.
  Ref<OnPressed> ref(look);
  b.onPointerDown.add([ref] { ref->OnDown(); });
  b.onPointerUp.add([ref] { ref->OnUp(); });
  if (!style.key.empty()) ui::key(b, style.key, style.hint);
  return b;
}

// Anchored to the parent's top right corner. The radius of 17 is half the side of 34, which makes
// the rounded square a circle.
SceneObject& dot(Engine& e, const std::string& name, SceneObject& parent, Vec2 position) {
  SceneObject& o = element(e, name, parent, {{1, 1}, position, {34, 34}});
  Image& img = addImage(o, palette().danger, SpriteKind::Rounded);
  img.cornerRadius = 17;
  img.raycastTarget = false;
  o.setActive(false);
  return o;
}

// The fill and the handle are taken out of raycasts, so the pointer goes to the track element,
// which carries the Slider itself.
Slider& slider(Engine& e, const std::string& name, SceneObject& parent, const Place& place, float min, float max,
               Color fill) {
  SceneObject& o = element(e, name, parent, place);
  addImage(o, ui::palette::secondaryPressed, SpriteKind::Rounded).cornerRadius = place.size.y * 0.5f;
  SceneObject& area = filling(e, "Fill Area", o);
  SceneObject& fillObj = filling(e, "Fill", area);
  Image& fillImage = addImage(fillObj, fill, SpriteKind::Rounded);
  fillImage.cornerRadius = place.size.y * 0.5f;
  fillImage.raycastTarget = false;
  SceneObject& handle = element(e, "Handle", o, {{0, 0.5f}, {}, {place.size.y * 1.5f, place.size.y * 0.5f}});
  Image& knob = addImage(handle, palette().text, SpriteKind::Rounded);
  knob.cornerRadius = place.size.y * 0.75f;
  knob.raycastTarget = false;
  // The range is set before the starting value, and the value goes in without notifying, so
  // building a slider does not look like a player's change.
  return o.addWith<Slider>([&](Slider& s) {
    s.minValue = min;
    s.maxValue = max;
    s.fillRect = fillObj.get<RectTransform>();
    s.handleRect = handle.get<RectTransform>();
    s.setValueWithoutNotify(min);
  });
}

// Divides the width evenly after taking out the gaps, then places options by their centres. A
// strip 416 wide with 4 options gives (416 - 24) / 4 = 98 each, centred at -159, -53, 53 and 159.
// A single option takes the whole width. Names count from 1, while the loop counts from 0.
SceneObject& optionStrip(Engine& e, const std::string& name, SceneObject& parent, const Place& place, int count) {
  SceneObject& strip = element(e, name, parent, place);
  const float gap = 8;
  const float width = (place.size.x - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float x = -place.size.x * 0.5f + width * 0.5f + static_cast<float>(i) * (width + gap);
    SceneObject& option = element(e, "Option (" + std::to_string(i + 1) + ")", strip,
                                  {{0.5f, 0.5f}, {x, 0}, {width, place.size.y}});
    Image& img = addImage(option, Color::white(), SpriteKind::Rounded);
    img.cornerRadius = place.size.y * 0.5f;
    img.raycastTarget = false;
  }
  return strip;
}

}  // namespace ov::content::kit
