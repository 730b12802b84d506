// The showcase scene: a ground, a few generated meshes with a light and
// smoke, and a panel with a text, a button that changes it, a locked button
// and a slider.
#include <cmath>

#include "content/kit/ui_style.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/showcase_controller.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

// Creates a top-level object with one coloured renderer and returns it, so a caller can hang
// children on it or adjust its material afterwards.
SceneObject& mesh(Engine& e, const char* name, MeshKind kind, Vec3 at, Vec3 size, Color color) {
  SceneObject& o = e.createObject(name);
  o.transform().setPosition(at);
  o.transform().setLocalScale(size);
  o.addWith<MeshRenderer>([&](MeshRenderer& r) {
    r.mesh = kind;
    r.material().color = color;
  });
  return o;
}

void buildWorld(Engine& e, ShowcaseController& controller) {
  SceneObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 5.5f, -13});
  cam.transform().setEulerAngles({16, 0, 0});
  cam.addWith<Camera>([](Camera& c) { c.farClip = 400; });

  SceneObject& sun = e.createObject("Directional Light");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addWith<Light>([](Light& l) { l.intensity = 1.1f; });

  auto field = std::make_shared<HeightField>();
  // With 61 samples 2 units apart, index 30 is the middle one, and the height formula below runs
  // from -60 to 60 on both axes.
  field->columns = field->rows = 61;
  field->cellSize = 2;
  // Heights are appended row by row, which puts sample (r, c) at index r * 61 + c.
  for (int r = 0; r < field->rows; ++r)
    for (int c = 0; c < field->columns; ++c) {
      float x = (c - 30) * 2.0f, z = (r - 30) * 2.0f;
      // The ground stays flat within 20 units of the centre, where the meshes stand, and reaches
      // full height at 50. At distance 35 the factor is (35 - 20) / 30 = 0.5.
      float far = std::clamp((std::sqrt(x * x + z * z) - 20) / 30, 0.0f, 1.0f);
      // Sine times cosine stays within -1 and 1, so the bracket lies between 0.5 and 5.5 and the
      // hills don't dip below the flat middle.
      field->heights.push_back(far * (3 + 2.5f * std::sin(x * 0.09f) * std::cos(z * 0.07f)));
    }
  SceneObject& ground = e.createObject("Ground");
  ground.addWith<MeshRenderer>([&](MeshRenderer& r) {
    r.mesh = MeshKind::Terrain;
    r.terrain = field;
    r.material().color = Color{0.36f, 0.55f, 0.3f, 1};
    r.castShadows = false;
  });

  // In these five meshes y is half the height, which rests a centred mesh on the ground at 0: the
  // crate is 1.5 high and sits at 0.75.
  mesh(e, "Crate", MeshKind::Box, {-3.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color{0.8f, 0.5f, 0.2f, 1});
  SceneObject& drum = mesh(e, "Drum", MeshKind::Cylinder, {-0.8f, 0.7f, 1.5f}, {1.1f, 1.4f, 1.1f}, Color{0.2f, 0.4f, 0.85f, 1});
  mesh(e, "Ball", MeshKind::Sphere, {1.8f, 0.8f, -0.5f}, {1.6f, 1.6f, 1.6f}, Color{0.85f, 0.2f, 0.25f, 1});
  mesh(e, "Post", MeshKind::Capsule, {4, 1.2f, 2}, {1.6f, 2.4f, 1.6f}, Color{0.9f, 0.9f, 0.85f, 1});
  mesh(e, "Ramp", MeshKind::Wedge, {0.5f, 0.6f, 5}, {4, 1.2f, 3}, Color{0.55f, 0.55f, 0.6f, 1});
  // The post ends at 1.2 + 1.2 = 2.4 and the lamp's lower edge is at 2.7 - 0.25 = 2.45, just above
  // it.
  SceneObject& lamp = mesh(e, "Lamp", MeshKind::Sphere, {4, 2.7f, 2}, {0.5f, 0.5f, 0.5f}, Color{1, 0.8f, 0.3f, 1});
  // Unlit material keeps its full colour whatever the sun's angle, so the lamp seems to glow.
  lamp.get<MeshRenderer>()->material().unlit = true;
  controller.spinner = &drum;

  // As a child of the drum the emitter turns with it. The drum's y scale of 1.4 takes the local
  // 0.55 to 0.77 above its centre, just over its top at 0.7.
  SceneObject& smoke = e.createObject("Smoke", &drum.transform());
  smoke.transform().setLocalPosition({0, 0.55f, 0});
  smoke.addWith<ParticleSystem>([](ParticleSystem& p) {
    // At 25 a second, each living 2.5 seconds, about 63 particles exist at once, well under the
    // limit of 200.
    p.emissionRate = 25;
    p.startLifetime = 2.5f;
    p.startSpeed = 1.2f;
    p.startSize = 0.35f;
    p.endSize = 1.2f;
    p.startColor = Color{0.35f, 0.35f, 0.38f, 0.7f};
    // Alpha falls from 0.7 to 0 while the size grows from 0.35 to 1.2, so a puff thins out instead
    // of vanishing abruptly.
    p.endColor = Color{0.6f, 0.6f, 0.62f, 0};
    // In world space, puffs already emitted stay on their own course instead of being swung round
    // by the drum.
    p.space = SimulationSpace::World;
    p.maxParticles = 200;
  });
}

// A button placed by its top left corner in the panel.
Button& button(Engine& e, const char* name, SceneObject& panel, Vec2 at, const std::string& caption) {
  constexpr Vec2 kSize{330, 100};
  // Converts the corner to the centre: half the width is added to x and half the height taken from
  // y, since y grows upwards. {30, -250} becomes {195, -300}.
  return ui::button(e, panel, name, caption, ui::ButtonRole::Primary, {0, 1}, {at.x + kSize.x / 2, at.y - kSize.y / 2},
                    kSize);
}

// A text placed by its top left corner in the panel.
Text& text(Engine& e, SceneObject& panel, const char* name, const std::string& words, float size, Vec2 at, Vec2 box,
           bool bold = false) {
  SceneObject& o = createElement(e, name, panel);
  auto* rt = o.get<RectTransform>();
  rt->setAnchor({0, 1});
  // The pivot matches the anchor, so the position is the offset from corner to corner and y is
  // negative going down.
  rt->pivot = {0, 1};
  rt->anchoredPosition = at;
  rt->sizeDelta = box;
  return o.addWith<Text>([&](Text& t) {
    t.text = words;
    t.fontSize = size;
    t.bold = bold;
    t.color = ui::palette::ink;
    t.alignment = TextAnchor::MiddleLeft;
  });
}

// Fills the controller's message, valueText and fillBar, which its handlers use without a null
// check. All three must be set before the slider gets its first value.
void buildInterface(Engine& e, ShowcaseController& controller) {
  SceneObject& canvas = ui::canvas(e, "Canvas");
  SceneObject& panel = ui::panel(e, canvas, "Panel", {0, 1}, {420, -320}, {760, 560});

  Text& title = text(e, panel, "Title", "OSTREVINE SHOWCASE", ui::type::heading, {30, -24}, {700, 70}, true);
  title.color = ui::palette::accent;
  controller.message = &text(e, panel, "Message", "Press the button", 40, {30, -110}, {700, 120});

  button(e, "ChangeButton", panel, {30, -250}, "CHANGE TEXT").bindClick(controller, &ShowcaseController::OnChangeText);
  Button& locked = button(e, "LockedButton", panel, {400, -250}, "LOCKED");
  ui::setLocked(locked, true);
  // A press that got through the lock would show up in the message, which makes the lock easy to
  // check.
  locked.bindClick(controller, &ShowcaseController::OnLockedButton);

  // A slider with a track, a fill and a handle, and the value it drives.
  SceneObject& slider = createElement(e, "Slider", panel);
  auto* srt = slider.get<RectTransform>();
  srt->setAnchor({0, 1});
  srt->pivot = {0, 1};
  srt->anchoredPosition = {30, -400};
  srt->sizeDelta = {440, 36};
  addImage(slider, ui::palette::secondaryPressed).cornerRadius = 18;
  SceneObject& fill = createElement(e, "Fill", slider);
  fill.get<RectTransform>()->sizeDelta = {0, 0};
  Image& fillImage = addImage(fill, ui::palette::ok);
  fillImage.cornerRadius = 18;
  // The fill and the knob lie over the track, so both ignore the pointer and leave the hits to the
  // slider's own image.
  fillImage.raycastTarget = false;
  SceneObject& handle = createElement(e, "Handle", slider);
  handle.get<RectTransform>()->sizeDelta = {44, 16};
  Image& knob = addImage(handle, ui::palette::ink, SpriteKind::Icon);
  knob.iconName = ui::icons::Circle;
  knob.raycastTarget = false;
  controller.valueText = &text(e, panel, "Value", "", ui::type::body, {500, -390}, {240, 56});

  SceneObject& bar = createElement(e, "FillBar", panel);
  auto* brt = bar.get<RectTransform>();
  brt->anchorMin = {0, 0};
  brt->anchorMax = {1, 0};
  brt->pivot = {0.5f, 0};
  // The anchors span the panel's width, so a sizeDelta of -60 leaves a margin of 30 on each side:
  // 700 of 760.
  brt->sizeDelta = {-60, 30};
  brt->anchoredPosition = {0, 40};
  controller.fillBar = &bar.addWith<Image>([](Image& i) {
    i.type = ImageType::Filled;
    i.fillMethod = FillMethod::Horizontal;
    i.color = ui::palette::accent;
  });

  Slider& s = slider.addWith<Slider>([&](Slider& sl) {
    sl.fillRect = fill.get<RectTransform>();
    sl.handleRect = handle.get<RectTransform>();
  });
  s.onValueChanged.add([ref = Ref<ShowcaseController>(controller)](float v) { ref->OnSliderChanged(v); });
  // Set after the listener is added, so that the change reaches OnSliderChanged and shows "Value:
  // 0.50" with a half-full bar. In the other order the text would stay empty until the slider
  // moved.
  s.setValue(0.5f);
}

}  // namespace

void registerShowcaseScene(Engine& engine) {
  engine.registerScene(kShowcaseSceneName, [](Engine& e) {
    RenderEnvironment::of(e);
    // The controller comes first because both builders store references to their objects in it.
    ShowcaseController& controller = e.createObject("Showcase").add<ShowcaseController>();
    buildWorld(e, controller);
    buildInterface(e, controller);
  });
}

}  // namespace ov::content
