/*
 * Builds the game's standard interface parts and keeps button colours in step with button state.
 * The labelled, icon and display buttons share one white body and carry a ButtonLook, whose
 * apply() derives the state from the Button and writes the role's colours, ink and badge.
 * setChosen and setLocked change the state and then call apply(); the ChosenWhile components reach
 * setChosen through markChosen, which acts only on a change. The contrast functions work on plain
 * colours and touch no scene objects. Gauges are assembled from icons and labels, or from a slider
 * that takes no input.
 */
#include "content/kit/ui_style.h"

#include <algorithm>
#include <cmath>

namespace ov::content::ui {

// --- Contrast ----------------------------------------------------------------------------------

namespace {

// Converts one sRGB channel to linear light: a straight segment near black, a power curve above
// it. Clamping first keeps out-of-range colours from giving a luminance outside 0 to 1.
float linear(float channel) {
  channel = clamp01(channel);
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

constexpr float kPanelRadius = 28;
constexpr float kButtonRadius = 22;
constexpr float kEdgeWidth = 2;

// coloursOf fills these by position, so the order of the fields must match its lists. The first
// four are body colours; content is the ink drawn on top of them.
struct RoleColours {
  Color normal, pressed, locked, chosen, content;
};

// Only Primary pairs dark ink with the light locked and chosen bodies. The other roles use light
// ink and need the dark variants, so a body colour and its ink should be changed together.
RoleColours coloursOf(ButtonRole role) {
  switch (role) {
    case ButtonRole::Primary:
      return {palette::accent, palette::accentPressed, palette::locked, palette::chosen, palette::inkDark};
    case ButtonRole::Secondary:
      return {palette::secondary, palette::secondaryPressed, palette::lockedDark, palette::chosenDark, palette::ink};
    case ButtonRole::Danger:
      return {palette::danger, palette::dangerPressed, palette::lockedDark, palette::chosenDark, palette::ink};
    case ButtonRole::Display:
      return {palette::display, palette::displayPressed, palette::lockedDark, palette::chosenDark, palette::ink};
  }
  // Reached only by a value outside the four roles; the colours are then default ones.
  return {};
}

SceneObject& placedElement(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                           Vec2 size) {
  return createElement(engine, name, parent, anchor, position, size);
}

// The button body shared by labelled and icon buttons.
Button& buttonBody(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                   Vec2 size, SceneObject*& out) {
  SceneObject& o = placedElement(engine, parent, name, anchor, position, size);
  o.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = kButtonRadius;
    i.color = Color::white();  // the button's state colours tint it
  });
  Button& b = o.add<Button>();
  // Callers go on to attach their content and a ButtonLook to the object, so it is handed back
  // beside the Button.
  out = &o;
  return b;
}

// Adds the corner badge and the ButtonLook that drives it, so the content graphic must exist by
// now. The badge is 42% of the button's height, at most 48: a height of 100 gives 42, while 120
// would give 50.4 and is cut to 48.
void finishButton(Engine& engine, SceneObject& o, ButtonRole role, Graphic& content) {
  float badge = std::min(o.get<RectTransform>()->sizeDelta.y * 0.42f, 48.0f);
  Image& mark = icon(engine, o, "Badge", icons::Check, {1, 1}, {-badge * 0.55f, -badge * 0.55f}, {badge, badge});
  mark.raycastTarget = false;
  // Hidden at first; ButtonLook::apply shows it for the chosen and locked states.
  mark.object().setActive(false);
  o.addWith<ButtonLook>([&](ButtonLook& look) {
    look.role = role;
    look.content = &content;
    look.badge = &mark;
  });
}

}  // namespace

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored: flatten a
// translucent colour with over() before measuring it.
float relativeLuminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

// The order of the arguments does not matter. Equal colours give 1, and black against white gives
// 1.05 / 0.05 = 21, the largest possible value.
float contrastRatio(Color a, Color b) {
  float la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Treats the lower colour as opaque whatever its alpha, and returns an opaque result. White at
// alpha 0.5 over black gives 0.5 in each channel.
Color over(Color top, Color below) {
  float a = clamp01(top.a);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// --- Builders ----------------------------------------------------------------------------------

SceneObject& canvas(Engine& engine, const std::string& name, int sortingOrder) {
  SceneObject& c = createCanvas(engine, name, sortingOrder);
  Canvas& cv = *c.get<Canvas>();
  cv.referenceResolution = {1920, 1080};
  cv.matchWidthOrHeight = 0.5f;
  return c;
}

// Keeps the reference resolution from canvas() and replaces only its even weighting of width and
// height.
SceneObject& displayCanvas(Engine& engine, const std::string& name, int sortingOrder) {
  SceneObject& c = canvas(engine, name, sortingOrder);
  c.get<Canvas>()->matchWidthOrHeight = 1;
  return c;
}

// Overwrites the anchors, size and position of an element that already exists, and needs it to
// have a RectTransform. Size comes before position here, the reverse of the builders' order.
RectTransform& place(SceneObject& element, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
  auto& r = *element.get<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.sizeDelta = size;
  r.anchoredPosition = position;
  return r;
}

SceneObject& backdrop(Engine& engine, SceneObject& parent, const std::string& name) {
  SceneObject& o = createElement(engine, name, parent);
  o.get<RectTransform>()->stretchToParent();
  addImage(o, palette::backdrop, SpriteKind::Solid);
  return o;
}

SceneObject& panel(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& o = placedElement(engine, parent, name, anchor, position, size);
  addImage(o, palette::panel, SpriteKind::Rounded).cornerRadius = kPanelRadius;
  o.addWith<Outline>([](Outline& e) {
    e.effectColor = palette::panelEdge;
    e.effectDistance = {kEdgeWidth, kEdgeWidth};
    // Keeps the edge's opacity its own, even if the card's fill is later given another alpha.
    e.useGraphicAlpha = false;
  });
  return o;
}

SceneObject& plate(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& o = placedElement(engine, parent, name, anchor, position, size);
  Image& i = addImage(o, palette::plate, SpriteKind::Rounded);
  i.cornerRadius = 18;
  i.raycastTarget = false;  // the world behind stays touchable
  return o;
}

// The label stretches over its parent, so its box is set by the parent or by a later place() call,
// as button() does. Sizes under kMinTextUnits are raised to it.
Text& label(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, float size,
            Color color, TextAnchor alignment, bool bold) {
  SceneObject& o = createElement(engine, name, parent);
  o.get<RectTransform>()->stretchToParent();
  return o.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = std::max(size, kMinTextUnits);
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
  });
}

Image& icon(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName, Vec2 anchor,
            Vec2 position, Vec2 size, Color color) {
  SceneObject& o = placedElement(engine, parent, name, anchor, position, size);
  Image& i = addImage(o, color, SpriteKind::Icon);
  i.iconName = iconName;
  i.raycastTarget = false;  // the button or plate under it takes the pointer
  return i;
}

Button& button(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, ButtonRole role,
               Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* o = nullptr;
  Button& b = buttonBody(engine, parent, name, anchor, position, size, o);
  Text& t = label(engine, *o, "Text", text, type::button, coloursOf(role).content, TextAnchor::MiddleCenter, true);
  // Stretches over the whole button but 16 units narrower, which keeps long captions off the
  // rounded sides.
  place(t.object(), {0, 0}, {1, 1}, {-16, 0});
  finishButton(engine, *o, role, t);
  return b;
}

// The icon is a square of 62% of the shorter side: on a 160 by 100 button it is 62 across and
// cannot overflow the height.
Button& iconButton(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName,
                   ButtonRole role, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* o = nullptr;
  Button& b = buttonBody(engine, parent, name, anchor, position, size, o);
  float side = std::min(size.x, size.y) * 0.62f;
  Image& i = icon(engine, *o, "Icon", iconName, {0.5f, 0.5f}, {0, 0}, {side, side}, coloursOf(role).content);
  finishButton(engine, *o, role, i);
  return b;
}

// Skips finishButton, so there is no badge, and the look has no content to recolour.
// ButtonLook::apply then changes only the body colours and leaves the icon as it was made.
Button& displayButton(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName,
                      Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* o = nullptr;
  Button& b = buttonBody(engine, parent, name, anchor, position, size, o);
  if (!iconName.empty()) {
    float side = std::min(size.x, size.y) * 0.6f;
    icon(engine, *o, "Icon", iconName, {0.5f, 0.5f}, {0, 0}, {side, side}, Color::white());
  }
  // No content: the lamp's colour is the game's.
  o->addWith<ButtonLook>([](ButtonLook& look) { look.role = ButtonRole::Display; });
  return b;
}

void key(Button& button, const std::string& keyName, const std::string& hint, bool onFocusLoss) {
  button.object().addWith<KeyShortcut>([&](KeyShortcut& k) {
    k.key = keyName;
    k.hint = hint;
    k.onFocusLoss = onFocusLoss;
  });
}

// key() has to run first, because it adds the KeyShortcut that is changed here.
void holdingKey(Button& button, const std::string& keyName, const std::string& hint) {
  key(button, keyName, hint);
  button.object().get<KeyShortcut>()->holds = true;
}

// Pairs each shortcut's hint with the name of the object that carries it, in the order the search
// finds them. A shortcut without a hint still gets an entry.
std::vector<std::pair<std::string, std::string>> keyList(SceneObject& root) {
  std::vector<std::pair<std::string, std::string>> out;
  for (KeyShortcut* k : root.getAllInChildren<KeyShortcut>(true)) out.emplace_back(k->hint, k->object().name());
  return out;
}

// A chosen button is switched off, so it cannot be pressed again. Since a locked one is switched
// off too, the look's own flag is what tells them apart. Both must be set before apply(), which
// reads them through state(). Passing false makes the button pressable again, even if it had been
// locked.
void setChosen(Button& button, bool chosen) {
  button.interactable = !chosen;
  if (auto* look = button.get<ButtonLook>()) {
    look->chosen = chosen;
    look->apply();
  }
}

// Clears the chosen flag in both directions; otherwise a chosen button that gets locked would go
// on showing the tick. Unlocking therefore gives a normal button and does not bring back an
// earlier choice.
void setLocked(Button& button, bool locked) {
  button.interactable = !locked;
  if (auto* look = button.get<ButtonLook>()) {
    look->chosen = false;
    look->apply();
  }
}

namespace {
// Marks or unmarks only on a change, so a frame does not redo the look.
void markChosen(Button& button, bool chosen) {
  // Compares with interactable, the flag setChosen writes, so a button that is already off is not
  // marked a second time.
  if (chosen != !button.interactable) setChosen(button, chosen);
}
}  // namespace

// Looks the section up by name under the button's parent and keeps the result. While nothing is
// found, each call searches again, so the section may be created after the button. Until then the
// button counts as not chosen.
void ChosenWhileShown::apply() {
  Button* b = get<Button>();
  if (!b) return;
  if (!shown_) {
    Transform* parent = object().transform().parent();
    shown_.reset(parent ? parent->object().findChild(section) : nullptr);
  }
  markChosen(*b, shown_ && shown_->activeSelf());
}

void ChosenWhilePref::apply() {
  // The hasKey test comes first, so a preference that was never stored matches no value, not even
  // an empty one.
  if (Button* b = get<Button>()) markChosen(*b, engine().prefs().hasKey(key) && engine().prefs().getString(key) == value);
}

// Works the state out afresh on each call from the Button, so only the chosen flag is stored. A
// button that is switched off is Chosen if that flag is set or an enabled Shadow sits on the
// object, and Locked otherwise. Pressed can only come up while the button is interactable.
ButtonLook::State ButtonLook::state() const {
  Button* b = get<Button>();
  if (!b) return State::Normal;
  if (!b->interactable) {
    bool marked = chosen;
    for (auto* s : object().getAll<Shadow>()) marked = marked || s->enabled();
    return marked ? State::Chosen : State::Locked;
  }
  return b->pressed() ? State::Pressed : State::Normal;
}

// Writes the role's colours into the Button's own colour slots. Content and badge are optional and
// skipped when absent.
void ButtonLook::apply() {
  Button* b = get<Button>();
  if (!b) return;
  RoleColours c = coloursOf(role);
  State s = state();
  b->normalColor = c.normal;
  b->pressedColor = c.pressed;
  // The Button has a single colour for being switched off, shared by chosen and locked, so it has
  // to be rewritten whenever one replaces the other.
  b->disabledColor = s == State::Chosen ? c.chosen : c.locked;
  // Locked and chosen draw on a light body for primary buttons: dark ink
  // stays readable on every state of every role.
  // The content keeps its alpha: the display's transparency sets it.
  if (Graphic* g = content.get()) g->color = Color(c.content.r, c.content.g, c.content.b, g->color.a);
  if (Image* mark = badge.get()) {
    bool show = s == State::Chosen || s == State::Locked;
    // Toggles the badge only when its visibility really changes, so repeated calls with the same
    // state leave it alone.
    if (mark->object().activeSelf() != show) mark->object().setActive(show);
    mark->iconName = s == State::Chosen ? icons::Check : icons::Lock;
    mark->color = c.content;
  }
}

// Stacks a round plate, a face, a mark and a needle, all as wide as the dial, then adds the boxes
// for value, unit and icon. Mark and needle are positioned through fillAmount: the mark starts at
// the full end and the needle at zero. Other sizes are fractions of the diameter: at 200, the
// value box is 140 by 44 and sits 8 below the centre.
Gauge gauge(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, float diameter,
            const std::string& unit, const std::string& iconName) {
  Gauge g;
  SceneObject& root = placedElement(engine, parent, name, anchor, position, {diameter, diameter});
  Image& back = addImage(root, palette::plate, SpriteKind::Icon);
  back.iconName = "Circle";
  back.raycastTarget = false;
  g.root = &root;
  Vec2 full{diameter, diameter};
  icon(engine, root, "Face", icons::DialFace, {0.5f, 0.5f}, {0, 0}, full, palette::inkMuted);
  g.mark = &icon(engine, root, "Mark", icons::DialMark, {0.5f, 0.5f}, {0, 0}, full, palette::alert);
  g.mark->fillAmount = 1;
  g.needle = &icon(engine, root, "Needle", icons::DialNeedle, {0.5f, 0.5f}, {0, 0}, full, palette::accent);
  g.needle->fillAmount = 0;
  SceneObject& valueBox = placedElement(engine, root, "Value", {0.5f, 0.5f}, {0, -diameter * 0.04f},
                                        {diameter * 0.7f, diameter * 0.22f});
  // The number grows with the dial but never drops below heading size, so on a small dial the type
  // no longer shrinks along with its box.
  g.value = &label(engine, valueBox, "Text", "0", std::max(type::heading, diameter * 0.2f), palette::ink,
                   TextAnchor::MiddleCenter, true);
  SceneObject& unitBox = placedElement(engine, root, "Unit", {0.5f, 0.5f}, {0, -diameter * 0.22f},
                                       {diameter * 0.7f, diameter * 0.14f});
  g.unit = &label(engine, unitBox, "Text", unit, type::small, palette::inkMuted, TextAnchor::MiddleCenter);
  float side = diameter * 0.16f;
  icon(engine, root, "Icon", iconName, {0.5f, 0.5f}, {0, diameter * 0.2f}, {side, side}, palette::inkMuted);
  return g;
}

// A slider source takes precedence over the value function, whose result is clamped to 0 to 1.
// With neither, the needle keeps its last position.
void GaugeDriver::onAfterFrame() {
  Image* n = needle.get();
  if (!n) return;
  if (Slider* s = source.get()) n->fillAmount = s->normalizedValue();
  else if (value) n->fillAmount = clamp01(value());
}

// The width is that of the track alone; an icon adds 44 + 16 = 60 to the row. A width of 300 gives
// a row of 360, with the track against its right edge, centred 150 in from it. The track and its
// Slider carry the given name, while the row gets the suffix "Row", so a search by name finds the
// slider.
Slider& barGauge(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName, Vec2 anchor,
                 Vec2 position, float width, Color fill) {
  constexpr float kHeight = 22, kIcon = 44;
  float lead = iconName.empty() ? 0 : kIcon + 16;
  SceneObject& row = placedElement(engine, parent, name + "Row", anchor, position, {width + lead, kIcon});
  if (!iconName.empty()) icon(engine, row, "Icon", iconName, {0, 0.5f}, {kIcon * 0.5f, 0}, {kIcon, kIcon}, palette::inkMuted);
  SceneObject& track = placedElement(engine, row, name, {1, 0.5f}, {-width * 0.5f, 0}, {width, kHeight});
  Image& back = addImage(track, palette::secondaryPressed, SpriteKind::Rounded);
  back.cornerRadius = kHeight * 0.5f;
  back.raycastTarget = false;
  SceneObject& f = createElement(engine, "Fill", track);
  f.get<RectTransform>()->stretchToParent();
  Image& fi = addImage(f, fill, SpriteKind::Rounded);
  fi.cornerRadius = kHeight * 0.5f;
  fi.raycastTarget = false;
  return track.addWith<Slider>([&](Slider& s) {
    // Display only: the player cannot drag it, it has no handle, and its images ignore the
    // pointer. Code moves the fill by setting the slider's value.
    s.interactable = false;
    s.fillRect = f.get<RectTransform>();
  });
}

}  // namespace ov::content::ui
