#pragma once
// The interface model: screen rectangles laid out under canvases, images,
// texts, sliders, buttons and their effects, and the system that lays them out
// and routes the pointer to them. Data only and headless: the window's
// renderer draws what drawList() returns.
//
// Coordinates: anchors, positions and sizes are canvas units with y up and
// (0, 0) at the parent's bottom left, as scene data gives them. Resolved
// screen rectangles are window pixels with the origin at the top left (the
// pointer's coordinates).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ov {

class RenderTexture;  // platform/render.h
class Canvas;
class Button;
class Slider;

// A rectangle in window pixels, origin top left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool operator==(const Rect&) const = default;
};

// A list of listeners (a button's click, a slider's value change). Listeners
// run one by one with error containment: a throwing one is logged and ends
// only itself.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  void clear() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void invoke(Component& owner, const char* what, Args... args) const {
    auto copy = listeners_;  // a listener may add or clear listeners
    for (auto& l : copy) owner.engine().guard(&owner, what, [&] { l(args...); });
  }

 private:
  std::vector<Listener> listeners_;
};

// Where an element sits: anchors in the parent's rectangle, the pivot's
// offset from the anchor point, the size beyond the anchors' span, and the
// pivot (the point the position and the transform's scale refer to).
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  void setAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  // Fills the parent: anchors at its corners, no extra size, centred.
  void stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  // The laid-out size in canvas units (before the transform's scale).
  Vec2 size() const;
  // The laid-out rectangle in window pixels.
  Rect screenRect() const;
  // The nearest canvas at or above this element, or null.
  Canvas* canvas() const;
  // The nearest element above this one, or null for a root.
  RectTransform* parentRect() const;

  // How this element's own units map to window pixels: screen x = origin.x +
  // scale.x * local x, screen y = origin.y - scale.y * local y, where local
  // (0, 0) is the pivot and the rectangle spans [localMin, localMin + size].
  struct Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 localMin;
    Vec2 size;
  };
  Frame frame() const;
};

// The root of an interface: everything below it is laid out in its units and
// drawn in its sorting order. A root canvas covers the window, scaled from its
// reference resolution; a canvas below another one follows the layout of its
// parent and sorts with it unless overrideSorting is set.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  bool scaleWithScreenSize = true;     // false: one canvas unit is one pixel
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;     // 0 follows the width, 1 the height

  bool isRoot() const;
  // Pixels per canvas unit of this canvas's root.
  float scaleFactor() const;
  // The sorting order this canvas draws with (its own, or inherited).
  int effectiveSortingOrder() const;
};

// Something drawn: an image or a text.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;  // blocks and receives the pointer
};

enum class SpriteKind { Solid, Rounded, Icon, Texture, Lines };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  SpriteKind sprite = SpriteKind::Solid;
  std::string iconName;            // for SpriteKind::Icon
  float cornerRadius = 12;         // canvas units, for SpriteKind::Rounded
  std::shared_ptr<RenderTexture> texture;  // for SpriteKind::Texture (a camera's target)
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the
  // start of the sweep, 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1; read clamped
  // SpriteKind::Lines: open polylines in the rectangle's own fractions (0..1,
  // x right, y up), each drawn `strokeWidth` canvas units wide.
  std::vector<std::vector<Vec2>> strokes;
  float strokeWidth = 4;

  float clampedFill() const { return clamp01(fillAmount); }
  // The part of `full` a horizontal or vertical fill shows (all of it when
  // the image is not filled or fills radially).
  Rect filledRect(const Rect& full) const;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let the pointer through to their button
  std::string text;                  // '\n' breaks lines
  float fontSize = 14;               // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;                  // wrap long lines at the rectangle's width
  bool bold = false;
  float lineSpacing = 1;
};

// A drop shadow or an outline of the graphic on the same object, drawn behind
// it in effectColor, offset by effectDistance canvas units (x right, y up).
// Switched with the component's enabled flag.
class UiEffect : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;  // the effect's alpha is multiplied by the graphic's
};
class Shadow : public UiEffect {};
class Outline : public UiEffect {};

// A pressable element. While interactable it tints its target graphic with
// normalColor (pressedColor while held) and reports pointer-down, pointer-up
// and click; while not, it shows disabledColor and ignores the pointer.
class Button : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  // Binds the click to a named operation of a component with one argument,
  // the way scene data wires buttons to a screen controller.
  template <class C, class A>
  void bindClick(C& target, void (C::*operation)(A), std::decay_t<A> argument) {
    Ref<C> ref(target);
    onClick.add([ref, operation, argument] { ((*ref).*operation)(argument); });
  }
  template <class C>
  void bindClick(C& target, void (C::*operation)()) {
    Ref<C> ref(target);
    onClick.add([ref, operation] { ((*ref).*operation)(); });
  }

  bool pressed() const { return pressed_; }
  Color tint() const;
  Graphic* graphic() const;
  // Whether a click would reach the listeners now.
  bool acceptsClicks() const { return interactable && isActiveAndEnabled(); }

  // Pointer handling (the interface system calls these; scripts use click).
  void pointerDown();
  void pointerUp();
  // Runs the click listeners when the button accepts clicks; false otherwise.
  bool click();

 private:
  bool pressed_ = false;
};

// Put on a Button's object: pressing `key` (an input key name, "Escape", "H",
// "F1"...) clicks the button when it is active in the scene and interactable,
// as a pointer click would (down, up, click listeners and their sound).
// `onFocusLoss`: the window losing focus clicks it too (the run's pause button).
// `hint`: the text shown for it in key lists ("Esc", "H").
// When several active shortcuts share a key, only the one drawn on top (the
// highest canvas order, then the latest in the hierarchy) clicks, so Escape
// closes the panel in front and not the screen behind it as well.
// `holds`: the key holds the button down as a finger would instead of
// clicking it (down when the key goes down, up when it comes up or the
// button can no longer be pressed), so a held control such as a handbrake
// follows the key; a button a finger already holds is left to the finger.
class KeyShortcut : public Component {
 public:
  std::string key;
  bool onFocusLoss = false;
  bool holds = false;
  std::string hint;

  // The button on the same object when a key would click it now, else null.
  Button* readyButton() const;
  void onDisable() override;

 private:
  friend class UiSystem;
  void letGo();
  bool holding_ = false;  // the button is down because of the key
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by dragging along the slider's
// rectangle. fillRect and handleRect, when set, follow the value.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); notifies when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, clamp01(t))); }
  // Sets the value from a pointer position in window pixels.
  void dragTo(Vec2 pointer);
  bool acceptsInput() const { return interactable && isActiveAndEnabled(); }

  void onCreate() override { updateVisuals(); }

 private:
  float constrain(float v) const;
  void updateVisuals();
  float value_ = 0;
};

// A root canvas object with its rectangle.
SceneObject& createCanvas(Engine& engine, const std::string& name, int sortingOrder = 0);
// An interface element (an object with a rectangle) under a parent.
SceneObject& createElement(Engine& engine, const std::string& name, SceneObject& parent);
// The same, placed: anchored at `anchor` (min = max) with a position and size.
SceneObject& createElement(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                           Vec2 size);
// Adds an image of one colour and sprite kind to an element.
Image& addImage(SceneObject& element, Color color, SpriteKind sprite = SpriteKind::Rounded);

// One graphic to draw, in draw order, with everything the renderer needs.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Image* image = nullptr;  // one of image and text is set
  Text* text = nullptr;
  Rect rect;               // window pixels
  Color color;             // after the button tint
  float unitScale = 1;     // pixels per canvas unit here (font sizes, radii)
  std::vector<UiEffect*> effects;  // enabled shadows and outlines, in component order
  int sortingOrder = 0;
};

struct UiClickResult {
  bool ok = false;
  std::string error;  // names the target when not ok
};

// Lays out the interface, routes the pointer of engine.input() to it at the
// start of every frame, and lists what to draw.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  // The system of an engine, added on first use.
  static UiSystem& of(Engine& engine);

  void setScreenSize(Vec2 pixels) { screen_ = pixels; }
  Vec2 screenSize() const { return screen_; }

  // Everything visible, back to front: canvases by sorting order (ties in
  // hierarchy order), elements within a canvas in hierarchy order.
  std::vector<UiDrawItem> drawList() const;
  // The top-most raycast target under a point, or null.
  Graphic* raycast(Vec2 point) const;
  // What the pointer would press at a point: the nearest button or slider at
  // or above the top-most raycast target (whether or not it is interactable).
  Component* handlerAt(Vec2 point) const;

  // Clicks the button at an object path or name, as a script does: an
  // unknown, inactive, button-less or non-interactable target is an error
  // naming it, and nothing is clicked.
  UiClickResult clickButton(const std::string& path);

  void beginFrame() override;
  void sceneUnloaded() override;

 private:
  void press(Vec2 point);
  void release(Vec2 point);
  void runKeyShortcuts();

  Engine& engine_;
  Vec2 screen_{1280, 720};
  Ref<Button> pressedButton_;
  Ref<Slider> draggedSlider_;
  std::vector<Ref<KeyShortcut>> holding_;  // shortcuts whose key holds their button down
};

}  // namespace ov
