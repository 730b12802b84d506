#pragma once
// The building blocks of the driving screens' panels: a canvas laid out for
// 1280x720 that scales with the window's width, boxes, captions, buttons
// with their desktop key, and bars. The run's and the tutorial's panels are
// built from these only.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace ov::content::hud {

inline constexpr Vec2 kReference{1280, 720};

// The look of the driving screens.
inline const Color kPanel{0.07f, 0.08f, 0.1f, 0.88f};
inline const Color kButton{0.14f, 0.15f, 0.19f, 0.92f};
inline const Color kAccent{1, 0.62f, 0.12f, 1};
inline const Color kGood{0.2f, 0.72f, 0.3f, 1};
inline const Color kBad{0.78f, 0.18f, 0.16f, 1};
inline const Color kText{1, 1, 1, 1};
inline const Color kDim{0.72f, 0.74f, 0.78f, 1};

// A root canvas (1280x720 reference units, following the window's width, so a
// narrow window keeps every element on screen).
SceneObject& canvas(Engine& e, const std::string& name, int sortingOrder);
// An element without an image.
SceneObject& group(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// An element filling its parent, with an optional image.
SceneObject& fill(Engine& e, SceneObject& parent, const std::string& name, Color color, bool withImage = true);
// An element with an image.
SceneObject& box(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 Color color, SpriteKind sprite = SpriteKind::Rounded);
// A text filling its parent, on a child named "Text".
Text& caption(Engine& e, SceneObject& parent, const std::string& text, float fontSize, TextAnchor align = TextAnchor::MiddleCenter,
              Color color = kText);
// A text element of its own.
Text& label(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, TextAnchor align = TextAnchor::MiddleCenter, Color color = kText);
// A button with a caption and, when `key` is set, its desktop key.
Button& button(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& text, const std::string& key = {}, const std::string& hint = {}, Color color = kButton,
               float fontSize = 20);
// Puts a desktop key on a button's object.
void key(Button& button, const std::string& key, const std::string& hint, bool onFocusLoss = false);
// A bar that shows a value (not draggable).
Slider& bar(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color fillColor);
// Every "<hint>  <what>" line of the keys put on buttons so far under `root`.
std::vector<std::pair<std::string, std::string>> keyList(SceneObject& root);

}  // namespace ov::content::hud
