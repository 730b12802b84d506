// A test yard: the first truck, the first trailer to back into, a few
// obstacles, the driving display and the on-screen controls.
#include "content/YardControls.h"

#include <cmath>

#include "content/audio_setup.h"
#include "content/sounds.h"
#include "content/scenes.h"
#include "content/ui_style.h"
#include "content/vehicle_resources.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "content/YardScreen.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "vehicle/TruckVehicleCamera.h"
#include "world/SetLayer.h"

namespace ov::content {

namespace {

constexpr float kYardFuel = 62;
constexpr float kYardTopSpeed = 80;

SceneObject& box(Engine& e, const std::string& name, Vec3 at, Vec3 size, Color color, bool collides = true) {
  auto& o = e.createObject(name);
  o.transform().setPosition(at);
  o.transform().setLocalScale(size);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) { m.material().color = color; });
  if (collides) o.add<BoxCollider>();
  return o;
}

// A pedal, arrow or switch of the touch controls: an icon on a slate button
// that darkens and sinks while held.
Button& control(Engine& e, SceneObject& parent, const std::string& name, const char* iconName, Vec2 anchor,
                Vec2 position, Vec2 size) {
  return ui::iconButton(e, parent, name, iconName, ui::ButtonRole::Secondary, anchor, position, size);
}

// A lamp of the dashboard: an icon the screen recolours (white when off).
Image& lamp(Engine& e, SceneObject& parent, const std::string& name, const char* iconName, Vec2 position,
            float side = 56) {
  return ui::icon(e, parent, name, iconName, {0.5f, 0.5f}, position, {side, side}, Color::white());
}

void buildWorld(Engine& e) {
  auto& sun = e.createObject("Sun");
  sun.transform().setRotation(Quat::euler(50, -30, 0));
  sun.add<Light>();
  auto& ground = e.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {400, 1, 400}; });
  auto& surface = e.createObject("Asphalt", &ground.transform());
  surface.transform().setLocalPosition({0, 0.5f, 0});
  surface.transform().setLocalScale({400, 1, 400});
  surface.addWith<MeshRenderer>([](MeshRenderer& m) {
    m.mesh = MeshKind::Plane;
    m.material().color = Color(0.3f, 0.32f, 0.3f);
  });
  // Parking bay lines around the trailer, walls and cones.
  for (float x : {-2.2f, 2.2f}) box(e, "Bay Line", {x, 0.01f, -14}, {0.15f, 0.02f, 14}, Color(0.9f, 0.9f, 0.9f), false);
  box(e, "Wall North", {0, 1.5f, 60}, {80, 3, 1}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall South", {0, 1.5f, -60}, {80, 3, 1}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall East", {40, 1.5f, 0}, {1, 3, 120}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall West", {-40, 1.5f, 0}, {1, 3, 120}, Color(0.55f, 0.5f, 0.45f));
  for (int i = 0; i < 8; ++i)  // light enough to knock over
    box(e, "Cone", {12.0f, 0.4f, -30.0f + 8.0f * float(i)}, {0.5f, 0.8f, 0.5f}, Color(1, 0.45f, 0.05f))
        .addWith<Rigidbody>([](Rigidbody& r) { r.mass = 8; });
  box(e, "Container", {-18, 1.3f, 10}, {2.5f, 2.6f, 12}, Color(0.2f, 0.45f, 0.3f));
  auto& finish = e.createObject("FinishPoints");
  finish.setActive(false);
  auto& depot = e.createObject("Depot", &finish.transform());
  depot.transform().setPosition({25, 0, 40});
  depot.setActive(false);
  box(e, "Finish Zone", {25, 0.02f, 40}, {8, 0.04f, 16}, Color(0.1f, 0.8f, 0.2f), false)
      .transform()
      .setParent(&depot.transform(), true);
}

void buildCamera(Engine& e) {
  auto& rig = e.createObject("VehicleCamera");
  rig.add<TruckVehicleCamera>();
  auto& cam = e.createObject("Camera", &rig.transform());
  cam.setTag("MainCamera");
  cam.addWith<Camera>([](Camera& c) { c.nearClip = 0.3f; });
}

void buildDisplay(Engine& e) {
  SceneObject& canvas = ui::canvas(e, "HUD");

  // Top left: the engine's state, its revs and the fuel, on one plate.
  SceneObject& status = ui::plate(e, canvas, "Status", {0, 1}, {300, -95}, {560, 150});
  auto& engineOn = createElement(e, "EngineOn", status, {0, 1}, {70, -75}, {100, 100});
  ui::icon(e, engineOn, "Icon", ui::icons::EngineLamp, {0.5f, 0.5f}, {0, 0}, {84, 84}, ui::palette::ok);
  auto& engineOff = createElement(e, "EngineOff", status, {0, 1}, {70, -75}, {100, 100});
  ui::icon(e, engineOff, "Icon", ui::icons::EngineLamp, {0.5f, 0.5f}, {0, 0}, {84, 84}, ui::palette::alert);
  engineOn.setActive(false);
  Slider& rpm = ui::barGauge(e, status, "EngineRPMSlider", ui::icons::Rpm, {0, 1}, {340, -45}, 320,
                             ui::palette::accent);
  Slider& fuel = ui::barGauge(e, status, "FuelSlider", ui::icons::Fuel, {0, 1}, {340, -105}, 320, ui::palette::info);
  // The clutch has no place on the dashboard; its slider still holds the value.
  auto& clutchHolder = createElement(e, "Clutch", status, {0, 0}, {0, 0}, {0, 0});
  Slider& clutch = clutchHolder.add<Slider>();
  clutch.interactable = false;

  // Top right: the engine switch and the fuel and seat-belt lamps.
  SceneObject& switches = ui::plate(e, canvas, "Switches", {1, 1}, {-250, -95}, {460, 150});
  Button& engineButton = ui::iconButton(e, switches, "EngineStartOrStop", ui::icons::EngineLamp,
                                        ui::ButtonRole::Primary, {0, 0.5f}, {80, 0}, {120, 120});
  engineButton.onClick.add([&e] {
    if (auto* v = VehicleSystem::of(e).activePlayerVehicle()) v->KillOrStartEngine();
  });
  engineButton.object().addWith<KeyShortcut>([](KeyShortcut& k) {
    k.key = "I";
    k.hint = "I";
  });
  auto& arrow = createElement(e, "EngineArrowIndicator", canvas, {1, 1}, {-330, -215}, {60, 60});
  ui::icon(e, arrow, "Icon", ui::icons::ArrowUp, {0.5f, 0.5f}, {0, 0}, {60, 60}, ui::palette::accent);
  arrow.setActive(false);
  Image& fuelImage = lamp(e, switches, "FuelImage", ui::icons::Fuel, {40, 0}, 72);
  fuelImage.object().add<AudioSource>();
  Image& beltImage = lamp(e, switches, "SeatBelt", ui::icons::SeatBelt, {150, 0}, 72);
  auto& beltSound = e.createObject("SeatBeltAudio", &canvas.transform()).add<AudioSource>();

  auto bind = [&](auto& screen) {
    screen.EngineOn = engineOn;
    screen.EngineOff = engineOff;
    screen.EngineRPMSlider = rpm;
    screen.GearSlider = clutch;
    screen.SeatbeltImage = beltImage;
    screen.SeatBeltAudioSource = beltSound;
    screen.SeatBeltWarning = sounds::clip("SeatBeltChime");
    screen.SeatBeltFastened = sounds::clip("SeatBeltClick");
  };
  canvas.addWith<YardScreen>([&](YardScreen& p) {
    bind(p);
    p.FuelSlider = fuel;
    p.FuelImage = fuelImage;
    p.EngineArrowIndicator = arrow;
    p.FinishPoints = e.findIncludingInactive("FinishPoints");
  });

  // Bottom right, beside the pedals: the speedometer with its unit and
  // top-speed mark. The indicator lamps sit at the top, under the key list.
  constexpr float kDialTop = 120;  // km/h at the end of the dial
  ui::Gauge speed = ui::gauge(e, canvas, "Speed", {1, 0}, {-690, 150}, 250, "km/h", ui::icons::Speed);
  speed.setMark(kYardTopSpeed / kDialTop);
  speed.root->addWith<ui::GaugeDriver>([&](ui::GaugeDriver& d) {
    d.needle = speed.needle;
    d.value = [&e] {
      auto* v = VehicleSystem::of(e).activePlayerVehicle();
      return v ? std::fabs(v->speed) / kDialTop : 0.0f;
    };
  });
  SceneObject& lamps = ui::plate(e, canvas, "Lamps", {0.5f, 1}, {0, -170}, {300, 90});
  canvas.addWith<TruckDashboardDisplay>([&](TruckDashboardDisplay& d) {
    d.leftIndicator = &lamp(e, lamps, "LeftIndicator", ui::icons::IndicatorLeft, {-95, 0});
    d.HazardLight = &lamp(e, lamps, "HazardLight", ui::icons::Hazard, {0, 0});
    d.rightIndicator = &lamp(e, lamps, "RightIndicator", ui::icons::IndicatorRight, {95, 0});
    d.speedText = speed.value;
  });

  // On-screen controls: arrows or a wheel on the left, pedals on the right,
  // small enough to leave the road in view.
  auto& arrows = createElement(e, "Arrows", canvas, {0, 0}, {0, 0}, {0, 0});
  auto& wheelHolder = createElement(e, "SteeringWheelHolder", canvas, {0, 0}, {0, 0}, {0, 0});
  auto& tilt = createElement(e, "Tilt", canvas, {0, 0}, {0, 0}, {0, 0});
  Button& leftBtn = control(e, arrows, "LeftArrow", ui::icons::ArrowLeft, {0, 0}, {110, 110}, {150, 150});
  Button& rightBtn = control(e, arrows, "RightArrow", ui::icons::ArrowRight, {0, 0}, {290, 110}, {150, 150});
  auto& wheel = createElement(e, "Steering", wheelHolder, {0, 0}, {200, 190}, {280, 280});
  ui::icon(e, wheel, "Icon", ui::icons::SteeringWheel, {0.5f, 0.5f}, {0, 0}, {280, 280}, ui::palette::ink);
  addImage(wheel, Color(0, 0, 0, 0.01f)).raycastTarget = true;  // the wheel's whole disc takes the drag
  SceneObject& tiltPlate = ui::plate(e, tilt, "Hint", {0, 0}, {250, 60}, {460, 70});
  ui::label(e, tiltPlate, "Text", "Tilt: move the mouse, or Q / E", ui::type::small);
  Button& gas = control(e, canvas, "Gas", ui::icons::GasPedal, {1, 0}, {-100, 150}, {140, 230});
  Button& brake = control(e, canvas, "Brake", ui::icons::BrakePedal, {1, 0}, {-270, 110}, {170, 150});
  for (auto [pedal, caption] : {std::pair{&gas, "GAS"}, std::pair{&brake, "BRAKE"}}) {
    pedal->object().findChild("Icon")->get<RectTransform>()->anchoredPosition = {0, 16};
    Text& t = ui::label(e, pedal->object(), "Caption", caption, ui::type::small, ui::palette::ink,
                        TextAnchor::MiddleCenter, true);
    ui::place(t.object(), {0, 0}, {1, 0}, {0, 36}, {0, 26});
  }
  Button& handbrake = control(e, canvas, "Handbrake", ui::icons::Handbrake, {1, 0}, {-440, 110}, {140, 140});
  canvas.addWith<VehicleMobileControls>([&](VehicleMobileControls& m) {
    m.gasPedal = gas;
    m.brakePedal = brake;
    m.handbrakeButton = handbrake;
    m.leftButton = leftBtn;
    m.rightButton = rightBtn;
    m.steeringWheel = wheel.get<RectTransform>();
    m.arrowsHolder = arrows;
    m.steeringWheelHolder = wheelHolder;
    m.tiltHolder = tilt;
  });

  // The keys and the controller in one place, out of the road's way.
  SceneObject& help = ui::plate(e, canvas, "Help", {0.5f, 1}, {0, -62}, {860, 100});
  ui::label(e, help, "Text",
            "I engine  W/S pedals  A/D steer  Space handbrake  R reverse\n"
            "L lights  Z/X/C indicators  T detach  Pad: RT/LT pedals, stick steers",
            ui::type::small, ui::palette::inkMuted);
}

void prepareState(Engine& e) {
  // What the home scene would hand over for a job.
  e.createObject("GameController").add<GameController>();
  addAudioController(e);
  GameController::ThisTruckTotalFuel = kYardFuel;
  GameController::TruckMaxSpeed = kYardTopSpeed;
  GameController::CurrentTrailer = 1;
  GameController::StartingLocation = "Yard";
  GameController::DestinationLocation = "Depot";
}

SceneObject& buildRoute(Engine& e) {
  auto& route = e.createObject("Route Yard To Depot");
  auto& line = e.createObject("Route", &route.transform());
  line.setActive(false);
  line.setLayer(SetLayer::kLayer);
  line.transform().setPosition({12, 0.05f, 20});
  line.transform().setLocalScale({1, 0.05f, 40});
  line.addWith<MeshRenderer>([](MeshRenderer& m) {
    m.material().color = Color(0.2f, 0.6f, 1);
    m.material().unlit = true;
  });
  return route;
}

}  // namespace

void registerYardScene(Engine& engine) {
  engine.registerResource("MiniMap/Yard/ToDepot", buildRoute);
  engine.registerScene(kYardSceneName, [](Engine& e) {
    prepareState(e);
    buildWorld(e);
    buildCamera(e);
    buildDisplay(e);
    e.createObject("YardControls").addWith<YardControls>([](YardControls& d) { d.fuel = kYardFuel; });
    const Resource* truck = e.loadResource(kTruckResource);
    const Resource* trailer = e.loadResource(kTrailerResource);
    if (!truck || !trailer) throw std::runtime_error("the truck or trailer resource is not registered");
    e.instantiate(*truck, {0, 0, 0}, Quat::identity());
    SceneObject& t = e.instantiate(*trailer, {0, 0, -14}, Quat::identity());
    auto* script = t.get<TrailerScriptUpdated>();
    t.transform().setPosition({0, script ? script->ydiff : 0, -14});
  });
}

}  // namespace ov::content
