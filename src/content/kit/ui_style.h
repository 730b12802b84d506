#pragma once
// The look kit: one palette, one set of type sizes, and the builders every
// screen makes its panels, labels, buttons, icons and gauges with (docs/look.md
// shows them). Canvases built here use a 1920x1080 reference, so a size in
// canvas units is drawn at 2/3 of it in a 1280x720 window.
//
//   SceneObject& canvas = ui::canvas(engine, "Canvas");
//   SceneObject& box = ui::panel(engine, canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 600});
//   ui::label(engine, box, "Title", "GARAGE", ui::type::heading).object() ... ui::place(...)
//   Button& buy = ui::button(engine, box, "Buy", "BUY", ui::ButtonRole::Primary, {0.5f, 0}, {0, 80}, {360, 110});
//   ui::setChosen(buy, true);    // the chosen one of a set; setLocked for one that cannot be had yet
//   ui::Gauge speed = ui::gauge(engine, hud, "Speedometer", {0, 0}, {180, 180}, 300, "km/h", ui::icons::Speed);
//   speed.set(0.4f); speed.setMark(0.75f); speed.value->text = "48";
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content::ui {

// --- Palette -----------------------------------------------------------------------------------
namespace palette {
inline constexpr Color backdrop{0.07f, 0.10f, 0.15f, 1};      // screens without a world behind
inline constexpr Color panel{0.11f, 0.15f, 0.21f, 0.96f};     // panels and cards
inline constexpr Color panelEdge{0.35f, 0.43f, 0.55f, 1};     // their outline
inline constexpr Color plate{0.04f, 0.06f, 0.09f, 0.80f};     // backing plate over the world
inline constexpr Color ink{0.94f, 0.95f, 0.97f, 1};           // text on dark
inline constexpr Color inkMuted{0.73f, 0.77f, 0.83f, 1};      // secondary text on dark
inline constexpr Color inkDark{0.07f, 0.09f, 0.13f, 1};       // text on light and accent
inline constexpr Color accent{0.96f, 0.72f, 0.20f, 1};        // amber: primary actions, titles
inline constexpr Color accentPressed{0.80f, 0.57f, 0.11f, 1};
inline constexpr Color secondary{0.21f, 0.29f, 0.40f, 1};     // slate: secondary actions
inline constexpr Color secondaryPressed{0.13f, 0.19f, 0.28f, 1};
inline constexpr Color danger{0.70f, 0.19f, 0.17f, 1};        // quit, cancel a job
inline constexpr Color dangerPressed{0.52f, 0.12f, 0.11f, 1};
inline constexpr Color locked{0.62f, 0.65f, 0.69f, 1};        // cannot be had yet (dark ink on it)
inline constexpr Color lockedDark{0.29f, 0.31f, 0.34f, 1};    // the same for light-ink buttons
inline constexpr Color chosen{0.20f, 0.66f, 0.45f, 1};        // the chosen one of a set (dark ink)
inline constexpr Color chosenDark{0.11f, 0.43f, 0.28f, 1};    // the same for light-ink buttons
inline constexpr Color ok{0.30f, 0.80f, 0.50f, 1};            // lamps: on, fastened
inline constexpr Color warning{0.98f, 0.62f, 0.16f, 1};       // lamps: low fuel, indicators
inline constexpr Color alert{0.95f, 0.28f, 0.24f, 1};         // lamps: belt open, engine off
inline constexpr Color info{0.35f, 0.66f, 0.95f, 1};          // high beam, hints
inline constexpr Color display{0.04f, 0.06f, 0.09f, 1};       // driving-display buttons: lamps and gear
inline constexpr Color displayPressed{0.17f, 0.22f, 0.30f, 1};  // letters (red or white) read on them
}  // namespace palette

// --- Type sizes (canvas units; x 2/3 at 720p) --------------------------------------------------
namespace type {
inline constexpr float small = 26;    // 17 px at 720p: key hints, captions
inline constexpr float body = 32;     // running text
inline constexpr float button = 36;   // button labels
inline constexpr float heading = 48;  // panel titles
inline constexpr float title = 72;    // screen titles
inline constexpr float hero = 96;     // the game's name, big numbers
}  // namespace type
// No text is smaller than this: 16 px in a 1280x720 window.
inline constexpr float kMinTextUnits = 24;
// No text of the driving display (displayCanvas) is smaller than this: 16 px
// in a window 600 pixels high, 20 px at 720p.
inline constexpr float kMinDisplayTextUnits = 30;

// --- Contrast ----------------------------------------------------------------------------------
inline constexpr float kMinContrast = 4.5f;  // text and icons against what is behind them
float relativeLuminance(Color c);            // sRGB colour, alpha ignored
float contrastRatio(Color a, Color b);       // 1..21
Color over(Color top, Color below);          // `top` blended over an opaque `below`

// --- Icons (drawn from shapes by the window's interface renderer) -------------------------------
namespace icons {
inline constexpr const char* ArrowLeft = "ArrowLeft";
inline constexpr const char* ArrowRight = "ArrowRight";
inline constexpr const char* ArrowUp = "ArrowUp";
inline constexpr const char* ArrowDown = "ArrowDown";
inline constexpr const char* Back = "Back";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* Play = "Play";
inline constexpr const char* Close = "Close";
inline constexpr const char* Check = "Check";
inline constexpr const char* Lock = "Lock";
inline constexpr const char* Plus = "Plus";
inline constexpr const char* Minus = "Minus";
inline constexpr const char* Home = "Home";
inline constexpr const char* Circle = "Circle";
inline constexpr const char* Ring = "Ring";
inline constexpr const char* Settings = "Settings";
inline constexpr const char* IndicatorLeft = "IndicatorLeft";
inline constexpr const char* IndicatorRight = "IndicatorRight";
inline constexpr const char* Hazard = "Hazard";
inline constexpr const char* SeatBelt = "SeatBelt";
inline constexpr const char* Fuel = "Fuel";
inline constexpr const char* EngineLamp = "Engine";
inline constexpr const char* Horn = "Horn";
inline constexpr const char* Headlight = "Headlight";
inline constexpr const char* HighBeam = "HighBeam";
inline constexpr const char* CameraView = "Camera";
inline constexpr const char* Mirror = "Mirror";
inline constexpr const char* Map = "Map";
inline constexpr const char* Weather = "Weather";
inline constexpr const char* Handbrake = "Handbrake";
inline constexpr const char* GasPedal = "GasPedal";
inline constexpr const char* BrakePedal = "BrakePedal";
inline constexpr const char* SteeringWheel = "SteeringWheel";
inline constexpr const char* Speed = "Speed";
inline constexpr const char* Rpm = "Rpm";
// Gauge parts: they read the image's fillAmount (0..1) as a position on the dial.
inline constexpr const char* DialFace = "DialFace";
inline constexpr const char* DialNeedle = "DialNeedle";
inline constexpr const char* DialMark = "DialMark";
}  // namespace icons

// --- Builders ----------------------------------------------------------------------------------
// A root canvas on the 1920x1080 reference, scaled with the window.
SceneObject& canvas(Engine& engine, const std::string& name, int sortingOrder = 0);
// The driving display's canvas over the world: the same reference, scaled
// with the window's height only, so a 4:3 window keeps the type of a 16:9
// one of its height and is 1440 units wide instead of 1920.
SceneObject& displayCanvas(Engine& engine, const std::string& name, int sortingOrder = 0);
// Sets an element's anchors, size beyond them and position.
RectTransform& place(SceneObject& element, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = {0, 0}, Vec2 position = {0, 0});
// A full-screen backdrop for screens without a world behind them.
SceneObject& backdrop(Engine& engine, SceneObject& parent, const std::string& name);
// A panel (card) with its outline, anchored at `anchor`.
SceneObject& panel(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// A translucent dark plate that keeps text and icons readable over the world.
SceneObject& plate(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// A text filling its element (place it with place()); ink on dark by default.
Text& label(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, float size,
            Color color = palette::ink, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// An icon of `icons::`, anchored at `anchor`.
Image& icon(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName, Vec2 anchor,
            Vec2 position, Vec2 size, Color color = palette::ink);

// Display: the dark buttons of the driving display, whose icon is a lamp
// the game colours and whose letters stay readable in red or white.
enum class ButtonRole { Primary, Secondary, Danger, Display };
// A button with a label ("Text" child) and the look of its role in every
// state: normal, pressed, locked (not interactable) and chosen.
Button& button(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, ButtonRole role,
               Vec2 anchor, Vec2 position, Vec2 size);
// The same with an icon ("Icon" child) in place of the label.
Button& iconButton(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName,
                   ButtonRole role, Vec2 anchor, Vec2 position, Vec2 size);
// A Display button: dark body, pressed look, and a white icon ("Icon") that
// the game may recolour; no icon when `iconName` is empty.
Button& displayButton(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName,
                      Vec2 anchor, Vec2 position, Vec2 size);
// Gives a button its desktop key; `hint` is how key lists show it ("Esc").
// `onFocusLoss`: losing the window's focus clicks it too.
void key(Button& button, const std::string& key, const std::string& hint, bool onFocusLoss = false);
// Gives a held button (a handbrake) its key: holding the key holds the button.
void holdingKey(Button& button, const std::string& key, const std::string& hint);
// Every (hint, button name) of the keys on buttons under `root`, in order.
std::vector<std::pair<std::string, std::string>> keyList(SceneObject& root);
// Marks the chosen button of a set (it then takes no clicks), or unmarks it.
void setChosen(Button& button, bool chosen);
// Locks a button (greyed, with a lock) or unlocks it.
void setLocked(Button& button, bool locked);

// Keeps a kit button's colours, label and badge in step with its state each
// frame. A button that is not interactable shows as chosen when `chosen` is
// set or a Shadow on it is enabled (the way a control scheme's chosen button
// is marked), otherwise as locked.
class ButtonLook : public Component {
 public:
  ButtonRole role = ButtonRole::Primary;
  bool chosen = false;
  Ref<Graphic> content;  // the label or icon, recoloured for the state
  Ref<Image> badge;      // a check (chosen) or a lock (locked) in the corner

  enum class State { Normal, Pressed, Locked, Chosen };
  State state() const;
  void onCreate() override { apply(); }
  void onFrame() override { apply(); }
  void apply();
};

// Marks a tab (a button) chosen while the section it opens is shown, and
// unmarks it otherwise; `section` names a sibling of the button.
class ChosenWhileShown : public Component {
 public:
  std::string section;

  void onEnable() override { apply(); }
  void onAfterFrame() override { apply(); }
  void apply();

 private:
  Ref<SceneObject> shown_;
};

// Marks a choice (a button) chosen while the preference `key` holds `value`,
// so a stored choice reads as chosen when its screen opens and after a click.
class ChosenWhilePref : public Component {
 public:
  std::string key, value;

  void onEnable() override { apply(); }
  void onAfterFrame() override { apply(); }
  void apply();
};

// A round dial: face with ticks, a needle and a mark (e.g. the speed limit),
// the value and its unit in the middle, an icon below them.
struct Gauge {
  SceneObject* root = nullptr;
  Image* needle = nullptr;
  Image* mark = nullptr;
  Text* value = nullptr;
  Text* unit = nullptr;
  void set(float t) const { needle->fillAmount = clamp01(t); }      // 0 at the dial's start, 1 at its end
  void setMark(float t) const { mark->fillAmount = clamp01(t); }
};
Gauge gauge(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, float diameter,
            const std::string& unit, const std::string& iconName);

// Moves a needle (or a bar's fill) after every frame: to a slider's
// normalised value (the screens' sliders stay the values behind their
// gauges), or to what `value` returns (0..1).
class GaugeDriver : public Component {
 public:
  Ref<Image> needle;
  Ref<Slider> source;
  std::function<float()> value;
  void onAfterFrame() override;
};

// A thin bar with an icon in front of it (none when `iconName` is empty)
// that shows a slider's value (the slider keeps its own object; the bar is
// its track and fill).
Slider& barGauge(Engine& engine, SceneObject& parent, const std::string& name, const std::string& iconName, Vec2 anchor,
                 Vec2 position, float width, Color fill);

}  // namespace ov::content::ui
