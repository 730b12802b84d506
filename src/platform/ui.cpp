/*
 * Turns a tree of rectangles, canvases and controls into a sorted list of things to draw, and
 * turns pointer and key input into button and slider events. Layout is computed on demand and not
 * cached: each frame() call climbs to the root rectangle, and each hit test rebuilds the draw
 * list. Hit testing reads that list backwards, so what is drawn on top is also what is pressed.
 * Once per frame, key shortcuts run first, then press, drag and release; the pressed button and
 * dragged slider are remembered between frames through Ref handles.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ov {

namespace {

constexpr Vec2 kFallbackScreen{1920, 1080};

// Falls back to a fixed size while the engine has no UiSystem, so layout can be queried before one
// is added.
Vec2 screenOf(const Engine& engine) {
  if (auto* ui = engine.system<UiSystem>()) return ui->screenSize();
  return kFallbackScreen;
}

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// --- Layout ------------------------------------------------------------------

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->object().get<RectTransform>()) return r;
  return nullptr;
}

Canvas* RectTransform::canvas() const { return getInParent<Canvas>(); }

// Resolves the layout from the root down by recursion. Example with a 1920x1080 root at scale 1:
// its origin is (960, 540) and its localMin (-960, -540). A centred 100x100 child at position
// (100, 50) gets pivotAt (100, 50), origin (1060, 490) and localMin (-50, -50).
RectTransform::Frame RectTransform::frame() const {
  RectTransform* parent = parentRect();
  if (!parent) {
    // A root covers the window; its units are scaled by its canvas.
    Vec2 screen = screenOf(engine());
    Canvas* c = getInParent<Canvas>();
    float s = c ? c->scaleFactor() : 1.0f;
    // The root's size is in canvas units: a 1280x720 window with the default 1920x1080 reference
    // has scale 2/3, so its children still lay out in 1920x1080.
    Vec2 size = screen / s;
    return Frame{screen * 0.5f, {s, s}, size * -0.5f, size};
  }
  Frame p = parent->frame();
  Vec2 anchorLo = p.localMin + mul(anchorMin, p.size);
  Vec2 anchorHi = p.localMin + mul(anchorMax, p.size);
  Vec2 span = anchorHi - anchorLo;
  // With stretched anchors the pivot also picks the point within the span that the position is
  // measured from; with equal anchors the span is zero and only the anchor point counts.
  Vec2 pivotAt = anchorLo + mul(span, pivot) + anchoredPosition;
  Vec2 size = span + sizeDelta;
  Vec3 scale3 = transform().localScale();
  Frame f;
  // Canvas y grows up and window y grows down, hence the minus. The parent's scale places the
  // pivot; the element's own scale applies only around that pivot.
  f.origin = {p.origin.x + p.scale.x * pivotAt.x, p.origin.y - p.scale.y * pivotAt.y};
  f.scale = {p.scale.x * scale3.x, p.scale.y * scale3.y};
  f.size = size;
  f.localMin = mul(size, pivot) * -1.0f;
  return f;
}

Vec2 RectTransform::size() const { return frame().size; }

// The top edge comes from the highest local y because of the flipped axis. A negative scale swaps
// the edges, so min and fabs keep width and height from going negative.
Rect RectTransform::screenRect() const {
  Frame f = frame();
  float x0 = f.origin.x + f.scale.x * f.localMin.x;
  float x1 = f.origin.x + f.scale.x * (f.localMin.x + f.size.x);
  float y0 = f.origin.y - f.scale.y * (f.localMin.y + f.size.y);
  float y1 = f.origin.y - f.scale.y * f.localMin.y;
  return Rect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// The test is for a rectangle above, not a canvas above: a canvas below a plain rectangle is not a
// root. A false result also guarantees that get<RectTransform>() and its parentRect() are
// non-null, which scaleFactor() and effectiveSortingOrder() rely on.
bool Canvas::isRoot() const {
  auto* rt = get<RectTransform>();
  return !rt || !rt->parentRect();
}

SceneObject& createCanvas(Engine& engine, const std::string& name, int sortingOrder) {
  SceneObject& o = engine.createObject(name);
  o.add<RectTransform>();
  o.addWith<Canvas>([&](Canvas& c) { c.sortingOrder = sortingOrder; });
  return o;
}

SceneObject& createElement(Engine& engine, const std::string& name, SceneObject& parent) {
  SceneObject& o = engine.createObject(name, &parent.transform());
  o.add<RectTransform>();
  return o;
}

SceneObject& createElement(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position,
                           Vec2 size) {
  SceneObject& o = createElement(engine, name, parent);
  auto& r = *o.get<RectTransform>();
  r.setAnchor(anchor);
  r.anchoredPosition = position;
  // Both anchors are the same point here, so the anchor span is zero and sizeDelta is the whole
  // size.
  r.sizeDelta = size;
  return o;
}

Image& addImage(SceneObject& element, Color color, SpriteKind sprite) {
  return element.addWith<Image>([&](Image& i) {
    i.color = color;
    i.sprite = sprite;
  });
}

float Canvas::scaleFactor() const {
  if (!isRoot()) {
    // The search starts at the parent rectangle, because starting here would find this same canvas
    // and recurse forever.
    auto* above = get<RectTransform>()->parentRect()->canvas();
    return above ? above->scaleFactor() : 1.0f;
  }
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  Vec2 screen = screenOf(engine());
  // Blend the two axes' ratios on a logarithmic scale, so a window twice as
  // wide and half as high keeps the scale of the reference.
  float w = std::log2(std::max(screen.x, 1.0f) / referenceResolution.x);
  // The floor of one pixel keeps the logarithm finite for a zero-sized window. Example: 3840x1080
  // against 1920x1080 gives w = 1 and h = 0, so a match of 0.5 yields 2^0.5, about 1.41.
  float h = std::log2(std::max(screen.y, 1.0f) / referenceResolution.y);
  return std::exp2(lerp(w, h, clamp01(matchWidthOrHeight)));
}

// Climbs until a root or an overriding canvas is found. A nested canvas with sortingOrder 9 and no
// override, below a root with order 5, draws with 5.
int Canvas::effectiveSortingOrder() const {
  if (isRoot() || overrideSorting) return sortingOrder;
  auto* above = get<RectTransform>()->parentRect()->canvas();
  return above ? above->effectiveSortingOrder() : sortingOrder;
}

// --- Graphics ----------------------------------------------------------------

Rect Image::filledRect(const Rect& full) const {
  if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return full;
  float t = clampedFill();
  Rect r = full;
  if (fillMethod == FillMethod::Horizontal) {
    r.width = full.width * t;
    // Filling from the right keeps the right edge fixed: width 200 at fill 0.25 leaves 50 pixels,
    // starting 150 from the left.
    if (fillOrigin == 1) r.x = full.xMax() - r.width;
  } else {
    r.height = full.height * t;
    if (fillOrigin != 1) r.y = full.yMax() - r.height;  // from the bottom (screen y grows down)
  }
  return r;
}

// --- Button ------------------------------------------------------------------

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return get<Graphic>();
}

Color Button::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::pointerDown() {
  if (!acceptsClicks()) return;
  // Set before the listeners run, so they already see the button as pressed.
  pressed_ = true;
  onPointerDown.invoke(*this, "pointer down");
}

// Checks pressed_ and not acceptsClicks(), so a button disabled while held can still come up.
void Button::pointerUp() {
  if (!pressed_) return;  // up only follows a down this button accepted
  pressed_ = false;
  onPointerUp.invoke(*this, "pointer up");
}

bool Button::click() {
  if (!acceptsClicks()) return false;
  onClick.invoke(*this, "click");
  return true;
}

// --- KeyShortcut -------------------------------------------------------------

Button* KeyShortcut::readyButton() const {
  if (!isActiveAndEnabled()) return nullptr;
  Button* b = get<Button>();
  return b && b->acceptsClicks() ? b : nullptr;
}

void KeyShortcut::onDisable() { letGo(); }  // a hidden button would otherwise stay down

// Clears the flag before the up listeners run, so a nested call does nothing. The entry in the
// system's own holding_ list stays until the next runKeyShortcuts() drops it.
void KeyShortcut::letGo() {
  if (!holding_) return;
  holding_ = false;
  if (Button* b = get<Button>()) b->pointerUp();
}

// --- Slider ------------------------------------------------------------------

float Slider::constrain(float v) const {
  // The bounds may be given in descending order, and std::clamp is undefined when the low bound
  // exceeds the high one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// Equal bounds would divide by zero, so they give 0. Descending bounds work: from 10 to 0, a value
// of 2.5 gives 0.75.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  float before = value_;
  setValueWithoutNotify(v);
  // Compares after constraining, so dragging within the same whole number, such as from 2 to 2.2,
  // notifies nobody.
  if (value_ != before) onValueChanged.invoke(*this, "value changed", value_);
}

// Example for left to right: a rectangle at x 100 with width 200 and the pointer at 150 gives t =
// 0.25. Pointers past the ends give t outside 0..1, which setNormalizedValue() clamps, so a drag
// may leave the rectangle.
void Slider::dragTo(Vec2 pointer) {
  auto* rt = get<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: t = r.width > 0 ? (pointer.x - r.x) / r.width : 0; break;
    case SliderDirection::RightToLeft: t = r.width > 0 ? (r.xMax() - pointer.x) / r.width : 0; break;
    case SliderDirection::BottomToTop: t = r.height > 0 ? (r.yMax() - pointer.y) / r.height : 0; break;
    case SliderDirection::TopToBottom: t = r.height > 0 ? (pointer.y - r.y) / r.height : 0; break;
  }
  setNormalizedValue(t);
}

// Moves only the anchors; the offsets and sizes set on the fill and handle still add to them. At t
// = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, and the handle sits at 0.25 or
// 0.75. Across the other axis both stretch over the full parent.
void Slider::updateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // Screen "top to bottom" is canvas "high to low": reverse in canvas units too.
  if (auto* fill = fillRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    float& loAxis = horizontal ? lo.x : lo.y;
    float& hiAxis = horizontal ? hi.x : hi.y;
    if (reversed) loAxis = 1 - t;
    else hiAxis = t;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (auto* handle = handleRect.get()) {
    float at = reversed ? 1 - t : t;
    if (horizontal) {
      handle->anchorMin = {at, 0};
      handle->anchorMax = {at, 1};
    } else {
      handle->anchorMin = {0, at};
      handle->anchorMax = {1, at};
    }
  }
}

// --- The system ----------------------------------------------------------------

UiSystem& UiSystem::of(Engine& engine) {
  if (auto* ui = engine.system<UiSystem>()) return *ui;
  return engine.addSystem<UiSystem>(engine);
}

namespace {

struct CanvasBatch {
  Canvas* canvas;
  int order;
};

// The enabled canvas that heads a separately sorted batch, for an object.
bool headsBatch(const Canvas& c) { return c.isRoot() || c.overrideSorting; }

// Visits parents before children, so batches come out in hierarchy order. A canvas that heads no
// batch adds nothing but is still searched for overriding canvases below it.
void collectBatches(SceneObject& o, std::vector<CanvasBatch>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* c = o.get<Canvas>()) {
    if (!c->enabled()) return;  // a disabled canvas hides everything below it
    if (headsBatch(*c)) out.push_back({c, c->effectiveSortingOrder()});
  }
  for (auto* child : o.transform().children()) collectBatches(child->object(), out);
}

// The item list is shared by all batches, while the tints are collected afresh for each one.
struct Walk {
  std::vector<UiDrawItem>& items;
  std::unordered_map<const Graphic*, Color> tints;
  int order;
};

// Appends a batch's graphics parent first, so children draw over their parents. isHead lets the
// batch's own canvas through the check that stops at nested heads.
void walkBatch(SceneObject& o, Walk& w, bool isHead) {
  if (!o.activeInHierarchy()) return;
  if (auto* c = o.get<Canvas>(); c && !isHead) {
    if (!c->enabled() || headsBatch(*c)) return;  // drawn with its own batch
  }
  // A button that is enabled but not interactable still tints, which is how disabledColor gets
  // shown.
  if (auto* b = o.get<Button>(); b && b->enabled())
    if (Graphic* g = b->graphic()) w.tints[g] = b->tint();
  auto* rt = o.get<RectTransform>();
  if (rt)
    for (auto* g : o.getAll<Graphic>()) {
      if (!g->enabled()) continue;
      UiDrawItem item;
      item.graphic = g;
      item.image = dynamic_cast<Image*>(g);
      item.text = dynamic_cast<Text*>(g);
      item.rect = rt->screenRect();
      item.color = g->color;
      RectTransform::Frame f = rt->frame();
      // Mirrored elements have a negative scale, but font sizes and radii need a positive one.
      item.unitScale = std::fabs(f.scale.y);
      for (auto* e : o.getAll<UiEffect>())
        if (e->enabled()) item.effects.push_back(e);
      item.sortingOrder = w.order;
      w.items.push_back(std::move(item));
    }
  for (auto* child : o.transform().children()) walkBatch(child->object(), w, false);
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

std::vector<UiDrawItem> UiSystem::drawList() const {
  std::vector<CanvasBatch> batches;
  for (auto* root : engine_.roots()) collectBatches(*root, batches);
  // The sort must be stable: canvases of equal order keep the hierarchy order in which they were
  // collected.
  std::stable_sort(batches.begin(), batches.end(),
                   [](const CanvasBatch& a, const CanvasBatch& b) { return a.order < b.order; });
  std::vector<UiDrawItem> items;
  for (auto& batch : batches) {
    Walk w{items, {}, batch.order};
    // Marks where this batch's items begin, so its tints are applied to them alone.
    size_t first = items.size();
    walkBatch(batch.canvas->object(), w, true);
    // Buttons may target a graphic drawn before them: tint after the walk.
    for (size_t i = first; i < items.size(); ++i)
      if (auto it = w.tints.find(items[i].graphic); it != w.tints.end())
        items[i].color = multiply(items[i].color, it->second);
  }
  return items;
}

// Tests the whole laid-out rectangle, even for a partly filled image. Disabled graphics are not in
// the draw list and so cannot block the pointer.
Graphic* UiSystem::raycast(Vec2 point) const {
  auto items = drawList();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && it->rect.contains(point)) return it->graphic;
  return nullptr;
}

// Climbs from the hit graphic, so an image inside a button presses that button. A disabled
// component is passed over in favour of one higher up, but a non-interactable one is returned and
// thus shields what lies above it.
Component* UiSystem::handlerAt(Vec2 point) const {
  Graphic* g = raycast(point);
  if (!g) return nullptr;
  for (Transform* t = &g->transform(); t; t = t->parent()) {
    SceneObject& o = t->object();
    if (auto* b = o.get<Button>(); b && b->enabled()) return b;
    if (auto* s = o.get<Slider>(); s && s->enabled()) return s;
  }
  return nullptr;
}

void UiSystem::press(Vec2 point) {
  Component* handler = handlerAt(point);
  if (auto* b = dynamic_cast<Button*>(handler); b && b->acceptsClicks()) {
    pressedButton_.reset(b);
    b->pointerDown();
  } else if (auto* s = dynamic_cast<Slider*>(handler); s && s->acceptsInput()) {
    draggedSlider_.reset(s);
    // The slider jumps to the pointer at once, without waiting for movement.
    s->dragTo(point);
  }
}

void UiSystem::release(Vec2 point) {
  if (Button* b = pressedButton_.get()) {
    // Forgotten before any listener runs, so the press is already over from the system's side.
    pressedButton_.reset();
    b->pointerUp();
    // A click needs the release over the button that was pressed.
    if (b->alive() && handlerAt(point) == b) b->click();
  }
  draggedSlider_.reset();
}

namespace {

// Where a shortcut's button sits in the drawing order: higher draws on top.
struct ShortcutRank {
  int canvasOrder;
  size_t hierarchyIndex;
  bool operator<(const ShortcutRank& o) const {
    return canvasOrder != o.canvasOrder ? canvasOrder < o.canvasOrder : hierarchyIndex < o.hierarchyIndex;
  }
};

// Presses a button the way a pointer click does.
void clickLikePointer(Button& b) {
  b.pointerDown();
  b.pointerUp();
  if (b.alive()) b.click();
}

}  // namespace

void UiSystem::runKeyShortcuts() {
  Input& in = engine_.input();
  // Held buttons first: let go of those whose key is up or that cannot be pressed now.
  std::erase_if(holding_, [&](Ref<KeyShortcut>& r) {
    KeyShortcut* k = r.get();
    // Drops shortcuts that no longer exist or that already let go when they were disabled.
    if (!k || !k->holding_) return true;
    if (in.keyHeld(k->key) && k->readyButton()) return false;
    k->letGo();
    return true;
  });
  bool focusLost = in.focusLost();
  if (!focusLost && !in.anyKeyPressed()) return;
  // The top-most ready shortcut per key; focus loss clicks every marked one
  // that is ready (there is one pause button on screen at a time).
  std::unordered_map<std::string, std::pair<ShortcutRank, Ref<Button>>> byKey;
  std::vector<Ref<Button>> onFocus;
  auto shortcuts = engine_.findObjectsOfType<KeyShortcut>();
  for (size_t i = 0; i < shortcuts.size(); ++i) {
    KeyShortcut* k = shortcuts[i];
    Button* b = k->readyButton();
    if (!b) continue;
    if (focusLost && k->onFocusLoss) onFocus.emplace_back(*b);
    if (k->key.empty() || !in.keyPressed(k->key)) continue;
    if (k->holds) {
      // Skips a button that is already down, so this key will not release a press it did not
      // start.
      if (k->holding_ || b->pressed()) continue;
      b->pointerDown();
      k->holding_ = b->pressed();  // a listener may have taken the button away again
      if (k->holding_) holding_.emplace_back(*k);
      continue;
    }
    Canvas* c = k->getInParent<Canvas>();
    // Canvas order decides first: order 10 at index 3 beats order 0 at index 40. Within one order
    // the later index wins.
    ShortcutRank rank{c ? c->effectiveSortingOrder() : 0, i};
    auto it = byKey.find(k->key);
    if (it == byKey.end() || it->second.first < rank) byKey[k->key] = {rank, Ref<Button>(*b)};
  }
  std::vector<Ref<Button>> toClick = onFocus;
  for (auto& [key, entry] : byKey) {
    bool already = false;
    // A button reached by both focus loss and a key, or by two keys, is clicked once.
    for (auto& r : toClick) already = already || r.get() == entry.second.get();
    if (!already) toClick.push_back(entry.second);
  }
  for (auto& r : toClick)
    if (Button* b = r.get(); b && b->acceptsClicks()) clickLikePointer(*b);
}

// Press comes before release, so a tap that starts and ends within one frame still clicks.
void UiSystem::beginFrame() {
  Input& in = engine_.input();
  runKeyShortcuts();
  if (in.pointerPressed()) press(in.pointer());
  if (in.pointerHeld())
    if (Slider* s = draggedSlider_.get(); s && s->acceptsInput()) s->dragTo(in.pointer());
  if (in.pointerReleased()) release(in.pointer());
}

// Drops the press and drag without calling pointerUp(), so a later release clicks nothing from the
// old scene.
void UiSystem::sceneUnloaded() {
  pressedButton_.reset();
  draggedSlider_.reset();
}

// Goes straight to the button without a hit test, so one covered by another element can still be
// clicked. The checks run from the object inwards, so the error names the first obstacle.
UiClickResult UiSystem::clickButton(const std::string& path) {
  SceneObject* o = engine_.findIncludingInactive(path);
  if (!o) return {false, "no object '" + path + "' in scene '" + engine_.activeScene() + "'"};
  if (!o->activeInHierarchy()) return {false, "'" + path + "' is not active"};
  Button* b = o->get<Button>();
  if (!b) return {false, "'" + path + "' has no button"};
  if (!b->enabled()) return {false, "the button of '" + path + "' is disabled"};
  if (!b->interactable) return {false, "'" + path + "' is not interactable"};
  b->pointerDown();
  b->pointerUp();
  b->click();
  return {true, {}};
}

}  // namespace ov
