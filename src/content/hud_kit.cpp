/*
 * Assembles interface elements for the driving panels by layering small helpers. A button, for
 * example, is a box with an image, a caption stretched over it, a Button component and, if asked
 * for, a key. The key is a KeyShortcut on the button's own object, and keyList later walks the
 * tree to gather these. Nothing is stored here; the elements live under the parent or canvas they
 * were made on.
 */
#include "content/hud_kit.h"

namespace ov::content::hud {

SceneObject& canvas(Engine& e, const std::string& name, int sortingOrder) {
  SceneObject& root = createCanvas(e, name, sortingOrder);
  Canvas* c = root.get<Canvas>();
  c->referenceResolution = kReference;
  c->matchWidthOrHeight = 0;
  return root;
}

SceneObject& group(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  return createElement(e, name, parent, anchor, position, size);
}

SceneObject& fill(Engine& e, SceneObject& parent, const std::string& name, Color color, bool withImage) {
  SceneObject& o = createElement(e, name, parent);
  o.get<RectTransform>()->stretchToParent();
  if (withImage) addImage(o, color, SpriteKind::Solid);
  return o;
}

SceneObject& box(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 Color color, SpriteKind sprite) {
  SceneObject& o = createElement(e, name, parent, anchor, position, size);
  addImage(o, color, sprite);
  return o;
}

Text& caption(Engine& e, SceneObject& parent, const std::string& text, float fontSize, TextAnchor align, Color color) {
  // The colour passed on here has no effect, since fill reads it only when it adds an image; the
  // text's own colour is set below.
  SceneObject& o = fill(e, parent, "Text", color, false);
  return o.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = color;
    t.bold = true;
  });
}

Text& label(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, TextAnchor align, Color color) {
  SceneObject& o = createElement(e, name, parent, anchor, position, size);
  return o.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = color;
  });
}

void key(Button& button, const std::string& keyName, const std::string& hint, bool onFocusLoss) {
  button.object().addWith<KeyShortcut>([&](KeyShortcut& k) {
    k.key = keyName;
    k.hint = hint;
    k.onFocusLoss = onFocusLoss;
  });
}

Button& button(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& text, const std::string& keyName, const std::string& hint, Color color, float fontSize) {
  SceneObject& o = box(e, parent, name, anchor, position, size, color);
  std::string shown = text;
  // "Brake" with the hint "Space" reads "Brake  [Space]". With text and hint both empty no "Text"
  // child is made, so code that looks for one must allow for that.
  if (!hint.empty()) shown += "  [" + hint + "]";
  if (!shown.empty()) caption(e, o, shown, fontSize);
  Button& b = o.add<Button>();
  // Without a hint the key's own name goes into the shortcut, so keyList still has something to
  // list, while the caption stays without brackets.
  if (!keyName.empty()) key(b, keyName, hint.empty() ? keyName : hint);
  return b;
}

Slider& bar(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color fillColor) {
  SceneObject& o = box(e, parent, name, anchor, position, size, Color(0, 0, 0, 0.55f), SpriteKind::Rounded);
  SceneObject& f = fill(e, o, "Fill", fillColor);
  f.get<Image>()->raycastTarget = false;
  return o.addWith<Slider>([&](Slider& s) {
    s.interactable = false;
    s.fillRect = f.get<RectTransform>();
  });
}

std::vector<std::pair<std::string, std::string>> keyList(SceneObject& root) {
  std::vector<std::pair<std::string, std::string>> out;
  // The second half of a pair is the object's name, not its caption, so renaming a button's object
  // changes the list.
  for (KeyShortcut* k : root.getAllInChildren<KeyShortcut>(true)) out.emplace_back(k->hint, k->object().name());
  return out;
}

}  // namespace ov::content::hud
