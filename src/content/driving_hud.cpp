#include "content/driving_hud.h"

#include "content/YardScreen.h"
#include "content/kit.h"
#include "content/sounds.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "vehicle/TruckVehicleCamera.h"

namespace ov::content {

namespace {

SceneObject& lampBox(Engine& e, SceneObject& canvas, const char* name, Vec2 anchor, Vec2 at, Vec2 size, Color color,
                     const char* caption, Color text = Color::white()) {
  auto& o = createElement(e, name, canvas, anchor, at, size);
  addImage(o, color);
  if (caption) label(e, o, caption, 22, text);
  return o;
}

void onScreenControls(Engine& e, SceneObject& canvas) {
  auto& arrows = createElement(e, "Arrows", canvas, {0, 0}, {0, 0}, {0, 0});
  auto& wheelHolder = createElement(e, "SteeringWheelHolder", canvas, {0, 0}, {0, 0}, {0, 0});
  auto& tilt = createElement(e, "Tilt", canvas, {0, 0}, {0, 0}, {0, 0});
  Button& leftBtn = button(e, arrows, "LeftArrow", {0, 0}, {110, 110}, {160, 160}, "<");
  Button& rightBtn = button(e, arrows, "RightArrow", {0, 0}, {300, 110}, {160, 160}, ">");
  auto& wheel = lampBox(e, wheelHolder, "Steering", {0, 0}, {220, 200}, {300, 300}, Color(0.2f, 0.2f, 0.22f, 0.8f),
                        "WHEEL");
  label(e, tilt, "TILT: mouse or Q / E", 28);
  Button& gas = button(e, canvas, "Gas", {1, 0}, {-110, 140}, {150, 240}, "GAS");
  Button& brake = button(e, canvas, "Brake", {1, 0}, {-290, 110}, {170, 170}, "BRAKE");
  Button& handbrake = button(e, canvas, "Handbrake", {1, 0}, {-470, 110}, {150, 150}, "P");
  Button& engineButton = button(e, canvas, "EngineStartOrStop", {1, 1}, {-330, -60}, {160, 60}, "ENGINE");
  engineButton.onClick.add([&e] {
    if (auto* v = VehicleSystem::of(e).activePlayerVehicle()) v->KillOrStartEngine();
  });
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
  auto& canvas = e.createObject("HUD");
  canvas.add<RectTransform>().stretchToParent();
  canvas.add<Canvas>();

  auto& engineOn = lampBox(e, canvas, "EngineOn", {0, 1}, {90, -60}, {140, 60}, Color(0.1f, 0.7f, 0.2f, 0.9f), "ENGINE ON");
  auto& engineOff =
      lampBox(e, canvas, "EngineOff", {0, 1}, {90, -60}, {140, 60}, Color(0.7f, 0.1f, 0.1f, 0.9f), "ENGINE OFF");
  engineOn.setActive(false);
  auto& arrow = createElement(e, "EngineArrowIndicator", canvas, {0, 1}, {200, -60}, {60, 40});
  addImage(arrow, Color(1, 0.9f, 0.1f), SpriteKind::Solid);
  arrow.setActive(false);
  Slider& rpm = gauge(e, canvas, "EngineRPMSlider", {0, 1}, {340, -40}, {300, 24}, Color(0.95f, 0.6f, 0.1f));
  Slider& fuel = gauge(e, canvas, "FuelSlider", {0, 1}, {340, -80}, {300, 24}, Color(0.2f, 0.7f, 0.95f));
  Slider& clutch = gauge(e, canvas, "GearSlider", {0, 1}, {340, -120}, {300, 24}, Color(0.7f, 0.7f, 0.7f));
  auto& belt = lampBox(e, canvas, "SeatBelt", {1, 1}, {-80, -60}, {100, 60}, Color::white(), "BELT", Color::black());
  auto& beltSound = e.createObject("SeatBeltAudio", &canvas.transform()).add<AudioSource>();
  auto& fuelLamp = lampBox(e, canvas, "FuelImage", {1, 1}, {-200, -60}, {100, 60}, Color::white(), "FUEL", Color::black());
  fuelLamp.add<AudioSource>();

  auto& screen = canvas.addWith<YardScreen>([&](YardScreen& p) {
    p.EngineOn = engineOn;
    p.EngineOff = engineOff;
    p.EngineRPMSlider = rpm;
    p.GearSlider = clutch;
    p.SeatbeltImage = *belt.get<Image>();
    p.SeatBeltAudioSource = beltSound;
    p.SeatBeltWarning = sounds::clip("SeatBeltChime");
    p.SeatBeltFastened = sounds::clip("SeatBeltClick");
    p.FuelSlider = fuel;
    p.FuelImage = *fuelLamp.get<Image>();
    p.EngineArrowIndicator = arrow;
    if (finishPoints) p.FinishPoints = *finishPoints;
  });

  // Dashboard: indicator lamps and the speed.
  auto lamp = [&](const char* name, float x) {
    return Ref<Image>(*lampBox(e, canvas, name, {0.5f, 1}, {x, -50}, {70, 50}, Color::white(), nullptr).get<Image>());
  };
  auto& speed = createElement(e, "Speed", canvas, {0.5f, 1}, {0, -110}, {220, 50});
  Text& speedText = label(e, speed, "0", 40);
  canvas.addWith<TruckDashboardDisplay>([&](TruckDashboardDisplay& d) {
    d.leftIndicator = lamp("LeftIndicator", -100);
    d.HazardLight = lamp("HazardLight", 0);
    d.rightIndicator = lamp("RightIndicator", 100);
    d.speedText = speedText;
  });
  onScreenControls(e, canvas);
  auto& help = createElement(e, "Help", canvas, {0.5f, 0}, {0, 30}, {1400, 40});
  label(e, help, "I engine   W/S pedals   A/D steer   SPACE handbrake   R reverse   H lights   Z/X/C indicators   T detach",
        22);
  return screen;
}

}  // namespace ov::content
