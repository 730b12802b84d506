#include "content/driving_hud.h"

#include <cmath>
#include <utility>

#include "content/YardScreen.h"
#include "content/sounds.h"
#include "content/ui_style.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "vehicle/TruckVehicleCamera.h"

namespace ov::content {

namespace {

// Units of the display canvas: 1080 high, 1440 (4:3) to 1920 (16:9) wide;
// every text is at least ui::kMinDisplayTextUnits. Top: the engine and
// gauges on the left, the indicator lamps in the middle, the switches on the
// right. Bottom: the steering on the left, the speedometer in the middle,
// the pedals on the right, the key list above them.
constexpr float kText = ui::kMinDisplayTextUnits;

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

}  // namespace

SceneObject& buildDrivingCamera(Engine& e, float farClip) {
  auto& rig = e.createObject("VehicleCamera");
  rig.add<TruckVehicleCamera>();
  auto& cam = e.createObject("Camera", &rig.transform());
  cam.setTag("MainCamera");
  cam.addWith<Camera>([&](Camera& c) {
    c.nearClip = 0.3f;
    c.farClip = farClip;
  });
  return rig;
}

YardScreen& buildDrivingHud(Engine& e, SceneObject* finishPoints) {
  SceneObject& canvas = ui::displayCanvas(e, "HUD");

  // Top left: the engine's state, its revs and the fuel, on one plate.
  SceneObject& status = ui::plate(e, canvas, "Status", {0, 1}, {290, -85}, {560, 150});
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
  SceneObject& switches = ui::plate(e, canvas, "Switches", {1, 1}, {-240, -58}, {460, 96});
  Button& engineButton =
      ui::displayButton(e, switches, "EngineStartOrStop", ui::icons::EngineLamp, {0, 0.5f}, {70, 0}, {110, 80});
  engineButton.onClick.add([&e] {
    if (auto* v = VehicleSystem::of(e).activePlayerVehicle()) v->KillOrStartEngine();
  });
  engineButton.object().addWith<KeyShortcut>([](KeyShortcut& k) {
    k.key = "I";
    k.hint = "I";
  });
  auto& arrow = createElement(e, "EngineArrowIndicator", canvas, {1, 1}, {-400, -146}, {60, 60});
  ui::icon(e, arrow, "Icon", ui::icons::ArrowUp, {0.5f, 0.5f}, {0, 0}, {60, 60}, ui::palette::accent);
  arrow.setActive(false);
  Image& fuelImage = lamp(e, switches, "FuelImage", ui::icons::Fuel, {20, 0}, 60);
  fuelImage.object().add<AudioSource>();
  Image& beltImage = lamp(e, switches, "SeatBelt", ui::icons::SeatBelt, {150, 0}, 60);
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
  auto& screen = canvas.addWith<YardScreen>([&](YardScreen& p) {
    bind(p);
    p.FuelSlider = fuel;
    p.FuelImage = fuelImage;
    p.EngineArrowIndicator = arrow;
    if (finishPoints) p.FinishPoints = *finishPoints;
  });

  // Bottom middle, between the steering and the pedals: the speedometer
  // with its unit and top-speed mark. The indicator lamps sit at the top in
  // the middle.
  constexpr float kDialTop = 120;  // km/h at the end of the dial
  constexpr float kDialDiameter = 230;
  ui::Gauge speed =
      ui::gauge(e, canvas, "Speed", {0.5f, 0}, {0, 20 + kDialDiameter / 2}, kDialDiameter, "km/h", ui::icons::Speed);
  speed.unit->fontSize = kText;
  speed.setMark(GameController::TruckMaxSpeed / kDialTop);
  speed.root->addWith<ui::GaugeDriver>([&](ui::GaugeDriver& d) {
    d.needle = speed.needle;
    d.value = [&e] {
      auto* v = VehicleSystem::of(e).activePlayerVehicle();
      return v ? std::fabs(v->speed) / kDialTop : 0.0f;
    };
  });
  SceneObject& lamps = ui::plate(e, canvas, "Lamps", {0.5f, 1}, {0, -60}, {300, 90});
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
  SceneObject& tiltPlate = ui::plate(e, tilt, "Hint", {0, 0}, {300, 60}, {560, 70});
  ui::label(e, tiltPlate, "Text", "Tilt: move the mouse, or Q / E", kText);
  Button& gas = control(e, canvas, "Gas", ui::icons::GasPedal, {1, 0}, {-100, 150}, {140, 230});
  Button& brake = control(e, canvas, "Brake", ui::icons::BrakePedal, {1, 0}, {-270, 110}, {170, 150});
  for (auto [pedal, caption] : {std::pair{&gas, "GAS"}, std::pair{&brake, "BRAKE"}}) {
    pedal->object().findChild("Icon")->get<RectTransform>()->anchoredPosition = {0, 18};
    Text& t = ui::label(e, pedal->object(), "Caption", caption, kText, ui::palette::ink, TextAnchor::MiddleCenter, true);
    ui::place(t.object(), {0, 0}, {1, 0}, {0, 40}, {0, 28});
  }
  Button& handbrake = control(e, canvas, "Handbrake", ui::icons::Handbrake, {1, 0}, {-270, 290}, {140, 140});
  ui::holdingKey(handbrake, "Space", "Space");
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

  // The keys and the controller in one place, on the right above the
  // pedals, out of the road's way (the bottom middle is the speedometer's).
  SceneObject& help = ui::plate(e, canvas, "Help", {1, 0}, {-260, 500}, {500, 240});
  Text& keys = ui::label(e, help, "Text",
                         "I engine   W/S pedals\n"
                         "A/D steer   Space brake\n"
                         "R reverse   L lights\n"
                         "Z/X/C indicators   T detach\n"
                         "Pad: triggers are pedals\n"
                         "left stick steers",
                         kText, ui::palette::inkMuted);
  keys.lineSpacing = 0.95f;
  return screen;
}

}  // namespace ov::content
