// The showcase scene: a ground, a few generated meshes with a light and
// smoke, and a panel with a text, a button that changes it, a locked button
// and a slider.
#include <cmath>

#include "content/scenes.h"
#include "content/showcase_controller.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

// The position is the centre of the mesh and the size is its scale, so a shape stands on the
// ground at height 0 when its y is half its height: the crate is 1.5 tall and placed at 0.75.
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
  // 61 points make 60 cells of 2 units, a field 120 units wide. The odd count puts a point, index
  // 30, exactly in the middle.
  field->columns = field->rows = 61;
  field->cellSize = 2;
  // Heights are appended row by row, so the columns must stay the inner loop: the point at row r
  // and column c ends up at index r * columns + c.
  for (int r = 0; r < field->rows; ++r)
    for (int c = 0; c < field->columns; ++c) {
      float x = (c - 30) * 2.0f, z = (r - 30) * 2.0f;
      // Zero up to 20 units from the middle, rising evenly to 1 at 50 and held there. A point 35
      // units out gets (35 - 20) / 30 = 0.5. The flat middle keeps the ground level under the
      // meshes placed below.
      float far = std::clamp((std::sqrt(x * x + z * z) - 20) / 30, 0.0f, 1.0f);
      // The product of the two waves stays within -1 and 1, so the hills at full strength range
      // from 0.5 to 5.5 and do not dip below the flat middle.
      field->heights.push_back(far * (3 + 2.5f * std::sin(x * 0.09f) * std::cos(z * 0.07f)));
    }
  SceneObject& ground = e.createObject("Ground");
  ground.addWith<MeshRenderer>([&](MeshRenderer& r) {
    r.mesh = MeshKind::Terrain;
    r.terrain = field;
    r.material().color = Color{0.36f, 0.55f, 0.3f, 1};
    r.castShadows = false;
  });

  mesh(e, "Crate", MeshKind::Box, {-3.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Color{0.8f, 0.5f, 0.2f, 1});
  SceneObject& drum = mesh(e, "Drum", MeshKind::Cylinder, {-0.8f, 0.7f, 1.5f}, {1.1f, 1.4f, 1.1f}, Color{0.2f, 0.4f, 0.85f, 1});
  mesh(e, "Ball", MeshKind::Sphere, {1.8f, 0.8f, -0.5f}, {1.6f, 1.6f, 1.6f}, Color{0.85f, 0.2f, 0.25f, 1});
  mesh(e, "Post", MeshKind::Capsule, {4, 1.2f, 2}, {1.6f, 2.4f, 1.6f}, Color{0.9f, 0.9f, 0.85f, 1});
  mesh(e, "Ramp", MeshKind::Wedge, {0.5f, 0.6f, 5}, {4, 1.2f, 3}, Color{0.55f, 0.55f, 0.6f, 1});
  // Sits just above the post: the post's top is at 1.2 + 1.2 = 2.4 and the lamp's underside at 2.7
  // - 0.25 = 2.45. Moving one means moving the other.
  SceneObject& lamp = mesh(e, "Lamp", MeshKind::Sphere, {4, 2.7f, 2}, {0.5f, 0.5f, 0.5f}, Color{1, 0.8f, 0.3f, 1});
  lamp.get<MeshRenderer>()->material().unlit = true;
  controller.spinner = &drum;

  // As a child of the drum, the smoke has its offset scaled with it: 0.55 * 1.4 = 0.77 above the
  // drum's centre, at height 1.47, just over its top at 1.4. Changing the drum's height moves the
  // source too.
  SceneObject& smoke = e.createObject("Smoke", &drum.transform());
  smoke.transform().setLocalPosition({0, 0.55f, 0});
  smoke.addWith<ParticleSystem>([](ParticleSystem& p) {
    p.emissionRate = 25;
    p.startLifetime = 2.5f;
    p.startSpeed = 1.2f;
    p.startSize = 0.35f;
    p.endSize = 1.2f;
    p.startColor = Color{0.35f, 0.35f, 0.38f, 0.7f};
    p.endColor = Color{0.6f, 0.6f, 0.62f, 0};
    // World space leaves particles already emitted where they are when the drum they come from
    // turns.
    p.space = SimulationSpace::World;
    // At 25 a second living 2.5 seconds, about 63 particles exist at once, well under this cap.
    p.maxParticles = 200;
  });
}

// Fills the whole parent, so the alignment places the text relative to the parent's edges and a
// resized parent needs no change here.
SceneObject& label(Engine& e, const char* name, SceneObject& parent, const std::string& text, float size,
                   TextAnchor align) {
  SceneObject& o = createElement(e, name, parent);
  o.get<RectTransform>()->stretchToParent();
  o.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
  });
  return o;
}

// Anchor and pivot are both the panel's top left corner, so `at` is the offset of the button's own
// top left corner, with negative y going down.
SceneObject& button(Engine& e, const char* name, SceneObject& panel, Vec2 at, const std::string& caption) {
  SceneObject& o = createElement(e, name, panel);
  auto* rt = o.get<RectTransform>();
  rt->setAnchor({0, 1});
  rt->pivot = {0, 1};
  rt->anchoredPosition = at;
  rt->sizeDelta = {330, 100};
  o.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = 20;
    i.color = Color{0.18f, 0.55f, 0.95f, 1};
  });
  o.addWith<Shadow>([](Shadow& s) { s.effectDistance = {4, -6}; });
  o.add<Button>();
  SceneObject& text = label(e, "Label", o, caption, 34, TextAnchor::MiddleCenter);
  text.get<Text>()->bold = true;
  return o;
}

// Hands the controller its message, value text and fill bar on the way, and gives the slider its
// first value after those are in place.
void buildInterface(Engine& e, ShowcaseController& controller) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  SceneObject& panel = createElement(e, "Panel", canvas);
  auto* prt = panel.get<RectTransform>();
  prt->setAnchor({0, 1});
  prt->pivot = {0, 1};
  prt->anchoredPosition = {40, -40};
  prt->sizeDelta = {760, 560};
  panel.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = 28;
    i.color = Color{0.06f, 0.08f, 0.12f, 0.82f};
  });
  panel.addWith<Outline>([](Outline& o) {
    o.effectColor = Color{1, 1, 1, 0.35f};
    o.effectDistance = {2, 2};
  });

  SceneObject& title = createElement(e, "Title", panel);
  auto* trt = title.get<RectTransform>();
  trt->anchorMin = {0, 1};
  trt->anchorMax = {1, 1};
  trt->pivot = {0.5f, 1};
  // With the anchors spanning the panel's width, the x size is a difference from it: 760 - 60 =
  // 700, leaving 30 on either side.
  trt->sizeDelta = {-60, 70};
  trt->anchoredPosition = {0, -24};
  title.addWith<Text>([](Text& t) {
    t.text = "OSTREVINE SHOWCASE";
    t.fontSize = 44;
    t.bold = true;
    t.alignment = TextAnchor::MiddleLeft;
  });

  SceneObject& message = createElement(e, "Message", panel);
  auto* mrt = message.get<RectTransform>();
  mrt->setAnchor({0, 1});
  mrt->pivot = {0, 1};
  mrt->anchoredPosition = {30, -110};
  mrt->sizeDelta = {700, 120};
  Text& messageText = message.addWith<Text>([](Text& t) {
    t.text = "Press the button";
    t.fontSize = 40;
    t.alignment = TextAnchor::MiddleLeft;
  });
  controller.message = &messageText;

  SceneObject& change = button(e, "ChangeButton", panel, {30, -250}, "CHANGE TEXT");
  change.get<Button>()->bindClick(controller, &ShowcaseController::OnChangeText);
  // Buttons are 330 wide, so the first covers 30 to 360 and this one 400 to 730, which keeps the
  // 30 margin on the panel's right. A wider button would need new offsets.
  SceneObject& locked = button(e, "LockedButton", panel, {400, -250}, "LOCKED");
  // The click is bound as on the other button, so the lock rests on this flag and not on a missing
  // handler.
  locked.get<Button>()->interactable = false;
  locked.get<Button>()->bindClick(controller, &ShowcaseController::OnLockedButton);

  // A slider with a track, a fill and a handle, and the value it drives.
  SceneObject& slider = createElement(e, "Slider", panel);
  auto* srt = slider.get<RectTransform>();
  srt->setAnchor({0, 1});
  srt->pivot = {0, 1};
  srt->anchoredPosition = {30, -400};
  srt->sizeDelta = {440, 36};
  slider.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = 18;
    i.color = Color{0.25f, 0.28f, 0.34f, 1};
  });
  SceneObject& fill = createElement(e, "Fill", slider);
  fill.get<RectTransform>()->sizeDelta = {0, 0};
  fill.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = 18;
    i.color = Color{0.3f, 0.85f, 0.45f, 1};
    // Neither the fill nor the handle takes the pointer, which leaves the track's image, on the
    // object that carries the Slider, to receive it.
    i.raycastTarget = false;
  });
  SceneObject& handle = createElement(e, "Handle", slider);
  handle.get<RectTransform>()->sizeDelta = {44, 16};
  handle.addWith<Image>([](Image& i) {
    i.sprite = SpriteKind::Icon;
    i.iconName = "Circle";
    i.raycastTarget = false;
  });
  SceneObject& value = createElement(e, "Value", panel);
  auto* vrt = value.get<RectTransform>();
  vrt->setAnchor({0, 1});
  vrt->pivot = {0, 1};
  vrt->anchoredPosition = {500, -390};
  vrt->sizeDelta = {240, 56};
  controller.valueText = &value.addWith<Text>([](Text& t) {
    t.fontSize = 32;
    t.alignment = TextAnchor::MiddleLeft;
  });

  SceneObject& bar = createElement(e, "FillBar", panel);
  auto* brt = bar.get<RectTransform>();
  brt->anchorMin = {0, 0};
  brt->anchorMax = {1, 0};
  brt->pivot = {0.5f, 0};
  brt->sizeDelta = {-60, 30};
  brt->anchoredPosition = {0, 40};
  controller.fillBar = &bar.addWith<Image>([](Image& i) {
    i.type = ImageType::Filled;
    i.fillMethod = FillMethod::Horizontal;
    i.color = Color{0.95f, 0.65f, 0.15f, 1};
  });

  // Added after the fill and the handle exist, because it needs both of their rectangles.
  Slider& s = slider.addWith<Slider>([&](Slider& sl) {
    sl.fillRect = fill.get<RectTransform>();
    sl.handleRect = handle.get<RectTransform>();
  });
  // The listener outlives this function, so it holds its own Ref to the controller by value
  // instead of capturing the parameter by reference.
  s.onValueChanged.add([ref = Ref<ShowcaseController>(controller)](float v) { ref->OnSliderChanged(v); });
  // Kept last, so that a change reported by this call finds the listener attached and the value
  // text and fill bar already set on the controller.
  s.setValue(0.5f);
}

}  // namespace

void registerShowcaseScene(Engine& engine) {
  // Registration just stores the builder under the scene's name. When it runs, the controller has
  // to be created first, since both build steps write into its fields and the interface binds its
  // methods.
  engine.registerScene(kShowcaseSceneName, [](Engine& e) {
    RenderEnvironment::of(e);
    ShowcaseController& controller = e.createObject("Showcase").add<ShowcaseController>();
    buildWorld(e, controller);
    buildInterface(e, controller);
  });
}

}  // namespace ov::content
