// A test yard: the first truck, the first trailer to back into, a few
// obstacles, the driving display and the on-screen controls.
#include "content/YardControls.h"
#include "content/audio_setup.h"
#include "content/sounds.h"
#include "content/scenes.h"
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

// Goes both to GameController::ThisTruckTotalFuel in prepareState and to the fuel of YardControls,
// so the two figures start out equal; change it here and not at either use.
constexpr float kYardFuel = 62;
constexpr float kYardTopSpeed = 80;

// The size is applied as the transform's scale, and neither the renderer nor the collider gets a
// size of its own. With collides false the box is drawn only, which is how the bay lines and the
// finish zone can lie in the truck's path.
SceneObject& box(Engine& e, const std::string& name, Vec3 at, Vec3 size, Color color, bool collides = true) {
  auto& o = e.createObject(name);
  o.transform().setPosition(at);
  o.transform().setLocalScale(size);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) { m.material().color = color; });
  if (collides) o.add<BoxCollider>();
  return o;
}

SceneObject& widget(Engine& e, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  return createElement(e, name, parent.object(), anchor, position, size);
}

Text& label(Engine& e, Transform& parent, const std::string& text, float size = 26) {
  auto& o = e.createObject("Text", &parent);
  o.addWith<RectTransform>([](RectTransform& r) { r.stretchToParent(); });
  return o.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
  });
}

// A read-only bar: the dark track carries the Slider, and a child stretched over the track serves
// as its fillRect. It is not interactable, so touches cannot move a value that the display scripts
// are meant to set.
Slider& gauge(Engine& e, Transform& parent, const std::string& name, Vec2 position, Color fill) {
  auto& o = widget(e, parent, name, {0, 1}, position, {300, 24});
  addImage(o, Color(0, 0, 0, 0.5f));
  auto& f = widget(e, o.transform(), "Fill", {0, 0}, {}, {});
  f.get<RectTransform>()->stretchToParent();
  addImage(f, fill, SpriteKind::Solid);
  return o.addWith<Slider>([&](Slider& s) {
    s.interactable = false;
    s.fillRect = f.get<RectTransform>();
  });
}

Button& button(Engine& e, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& caption) {
  auto& o = widget(e, parent, name, anchor, position, size);
  addImage(o, Color(0.15f, 0.15f, 0.18f, 0.8f));
  label(e, o.transform(), caption);
  return o.add<Button>();
}

void buildWorld(Engine& e) {
  auto& sun = e.createObject("Sun");
  sun.transform().setRotation(Quat::euler(50, -30, 0));
  sun.add<Light>();
  auto& ground = e.createObject("Ground");
  // The collider is 1 thick and centred at -0.5, which puts its top at height 0. The ground keeps
  // a scale of 1 and takes its extent from the collider's size, so the child plane's own scale of
  // 400 is not multiplied again, and its local 0.5 brings it back to height 0.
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
  // The four walls close the yard: north and south are 80 long at z 60 and -60, east and west 120
  // long at x 40 and -40, so their ends meet at the corners. A centre at 1.5 with a height of 3
  // stands them on the ground.
  box(e, "Wall North", {0, 1.5f, 60}, {80, 3, 1}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall South", {0, 1.5f, -60}, {80, 3, 1}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall East", {40, 1.5f, 0}, {1, 3, 120}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall West", {-40, 1.5f, 0}, {1, 3, 120}, Color(0.55f, 0.5f, 0.45f));
  // The row runs along x 12 from z -30 to z 26 in steps of 8; the last cone, i = 7, lands at -30 +
  // 56. At 0.8 high and centred at 0.4, each one starts out standing on the ground.
  for (int i = 0; i < 8; ++i)  // light enough to knock over
    box(e, "Cone", {12.0f, 0.4f, -30.0f + 8.0f * float(i)}, {0.5f, 0.8f, 0.5f}, Color(1, 0.45f, 0.05f))
        .addWith<Rigidbody>([](Rigidbody& r) { r.mass = 8; });
  box(e, "Container", {-18, 1.3f, 10}, {2.5f, 2.6f, 12}, Color(0.2f, 0.45f, 0.3f));
  // Both the parent and the depot start inactive, so the finish zone shows only after both have
  // been switched on. The child's name matches GameController::DestinationLocation as set in
  // prepareState.
  auto& finish = e.createObject("FinishPoints");
  finish.setActive(false);
  auto& depot = e.createObject("Depot", &finish.transform());
  depot.transform().setPosition({25, 0, 40});
  depot.setActive(false);
  // The zone is first placed without a parent, so its position is in world coordinates and repeats
  // the depot's x 25 and z 40. It is hung under the depot afterwards and shares its active state
  // from then on.
  box(e, "Finish Zone", {25, 0.02f, 40}, {8, 0.04f, 16}, Color(0.1f, 0.8f, 0.2f), false)
      .transform()
      .setParent(&depot.transform(), true);
}

// The lens sits on a child of the object that carries TruckVehicleCamera, so it follows whatever
// movement the rig is given and can still have an offset of its own.
void buildCamera(Engine& e) {
  auto& rig = e.createObject("VehicleCamera");
  rig.add<TruckVehicleCamera>();
  auto& cam = e.createObject("Camera", &rig.transform());
  cam.setTag("MainCamera");
  cam.addWith<Camera>([](Camera& c) { c.nearClip = 0.3f; });
}

// Creates the widgets first and then adds the scripts to the canvas with references to them. It
// needs the FinishPoints object, so buildWorld has to run before it.
void buildDisplay(Engine& e) {
  auto& canvas = e.createObject("HUD");
  canvas.add<RectTransform>().stretchToParent();
  canvas.add<Canvas>();
  Transform& c = canvas.transform();

  // The on and off signs share one anchor, position and size, so just one of them should be active
  // at a time. The scene starts with the off sign showing.
  auto& engineOn = widget(e, c, "EngineOn", {0, 1}, {90, -60}, {140, 60});
  addImage(engineOn, Color(0.1f, 0.7f, 0.2f, 0.9f));
  label(e, engineOn.transform(), "ENGINE ON");
  auto& engineOff = widget(e, c, "EngineOff", {0, 1}, {90, -60}, {140, 60});
  addImage(engineOff, Color(0.7f, 0.1f, 0.1f, 0.9f));
  label(e, engineOff.transform(), "ENGINE OFF");
  engineOn.setActive(false);
  auto& arrow = widget(e, c, "EngineArrowIndicator", {0, 1}, {200, -60}, {60, 40});
  addImage(arrow, Color(1, 0.9f, 0.1f), SpriteKind::Solid);
  arrow.setActive(false);
  Slider& rpm = gauge(e, c, "EngineRPMSlider", {340, -40}, Color(0.95f, 0.6f, 0.1f));
  Slider& fuel = gauge(e, c, "FuelSlider", {340, -80}, Color(0.2f, 0.7f, 0.95f));
  Slider& clutch = gauge(e, c, "GearSlider", {340, -120}, Color(0.7f, 0.7f, 0.7f));
  auto& belt = widget(e, c, "SeatBelt", {1, 1}, {-80, -60}, {100, 60});
  Image& beltImage = addImage(belt, Color::white());
  label(e, belt.transform(), "BELT", 22).color = Color::black();
  auto& beltSound = e.createObject("SeatBeltAudio", &c).add<AudioSource>();
  auto& fuelLamp = widget(e, c, "FuelImage", {1, 1}, {-200, -60}, {100, 60});
  Image& fuelImage = addImage(fuelLamp, Color::white());
  label(e, fuelLamp.transform(), "FUEL", 22).color = Color::black();
  fuelLamp.add<AudioSource>();

  // Fills the engine and seat belt fields of any screen type that has them under these names; the
  // fuel, arrow and finish fields are set apart from it, below.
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
    // buildWorld has switched this object off, hence the lookup that takes in inactive objects.
    p.FinishPoints = e.findIncludingInactive("FinishPoints");
  });

  // Dashboard: indicator lamps and the speed.
  auto lamp = [&](const char* name, float x) {
    // Lamps hang from the top centre and differ only in x. At -100, 0 and 100 with a width of 70
    // they leave gaps of 30.
    auto& o = widget(e, c, name, {0.5f, 1}, {x, -50}, {70, 50});
    return Ref<Image>(addImage(o, Color::white()));
  };
  auto& speed = widget(e, c, "Speed", {0.5f, 1}, {0, -110}, {220, 50});
  Text& speedText = label(e, speed.transform(), "0", 40);
  canvas.addWith<TruckDashboardDisplay>([&](TruckDashboardDisplay& d) {
    d.leftIndicator = lamp("LeftIndicator", -100);
    d.HazardLight = lamp("HazardLight", 0);
    d.rightIndicator = lamp("RightIndicator", 100);
    d.speedText = speedText;
  });

  // On-screen controls.
  auto& arrows = widget(e, c, "Arrows", {0, 0}, {0, 0}, {0, 0});
  // The three holders have no size, so a child's anchor always falls on the same point, the bottom
  // left corner, and its position counts from there. Each holder groups one way of steering, which
  // lets VehicleMobileControls show or hide it as a whole.
  auto& wheelHolder = widget(e, c, "SteeringWheelHolder", {0, 0}, {0, 0}, {0, 0});
  auto& tilt = widget(e, c, "Tilt", {0, 0}, {0, 0}, {0, 0});
  Button& leftBtn = button(e, arrows.transform(), "LeftArrow", {0, 0}, {110, 110}, {160, 160}, "<");
  Button& rightBtn = button(e, arrows.transform(), "RightArrow", {0, 0}, {300, 110}, {160, 160}, ">");
  auto& wheel = widget(e, wheelHolder.transform(), "Steering", {0, 0}, {220, 200}, {300, 300});
  addImage(wheel, Color(0.2f, 0.2f, 0.22f, 0.8f));
  label(e, wheel.transform(), "WHEEL", 30);
  label(e, tilt.transform(), "TILT: mouse or Q / E", 28);
  Button& gas = button(e, c, "Gas", {1, 0}, {-110, 140}, {150, 240}, "GAS");
  Button& brake = button(e, c, "Brake", {1, 0}, {-290, 110}, {170, 170}, "BRAKE");
  Button& handbrake = button(e, c, "Handbrake", {1, 0}, {-470, 110}, {150, 150}, "P");
  Button& engineButton = button(e, c, "EngineStartOrStop", {1, 1}, {-330, -60}, {160, 60}, "ENGINE");
  // The vehicle is looked up at each press because the truck is instantiated only after the
  // display is built, and there may be no active one. The callback keeps a reference to the
  // engine, which has to outlive the button.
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
  auto& help = widget(e, c, "Help", {0.5f, 0}, {0, 30}, {1400, 40});
  label(e, help.transform(),
        "I engine   W/S pedals   A/D steer   SPACE handbrake   R reverse   H lights   Z/X/C indicators   T detach",
        22);
}

void prepareState(Engine& e) {
  // What the home scene would hand over for a job.
  e.createObject("GameController").add<GameController>();
  addAudioController(e);
  // These are static fields of GameController, not values of the object created above, so they
  // keep what is written here after the scene has gone, until something else sets them.
  GameController::ThisTruckTotalFuel = kYardFuel;
  GameController::TruckMaxSpeed = kYardTopSpeed;
  GameController::CurrentTrailer = 1;
  // The two place names recur in the route resource, MiniMap/Yard/ToDepot, and in the Depot object
  // under FinishPoints; rename them together.
  GameController::StartingLocation = "Yard";
  GameController::DestinationLocation = "Depot";
}

// Returns the active root and not the line, so whoever shows the route has to switch on the child
// named Route. Centred at z 20 and 40 long, the strip runs from z 0 to z 40, level with the depot.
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
    // prepareState goes first so that the job's values are in place before any other object of the
    // scene is created.
    prepareState(e);
    buildWorld(e);
    buildCamera(e);
    buildDisplay(e);
    e.createObject("YardControls").addWith<YardControls>([](YardControls& d) { d.fuel = kYardFuel; });
    const Resource* truck = e.loadResource(kTruckResource);
    const Resource* trailer = e.loadResource(kTrailerResource);
    // The vehicle resources have to be registered before this scene is opened. Without either of
    // them the scene stops with an exception before a vehicle is placed.
    if (!truck || !trailer) throw std::runtime_error("the truck or trailer resource is not registered");
    e.instantiate(*truck, {0, 0, 0}, Quat::identity());
    // The trailer's height offset can be read only from the created object's script, so it is
    // instantiated at height 0 and then raised by ydiff; without the script it stays at 0. Its z
    // of -14 is the middle of the bay lines, which run from -21 to -7.
    SceneObject& t = e.instantiate(*trailer, {0, 0, -14}, Quat::identity());
    auto* script = t.get<TrailerScriptUpdated>();
    t.transform().setPosition({0, script ? script->ydiff : 0, -14});
  });
}

}  // namespace ov::content
