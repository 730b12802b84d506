// The sky showcase: a stretch of road with a parked truck, a tower far down
// the road, the sky, and the day-and-weather buttons with the weather report,
// so the time-of-day and weather cycles can be tried in the window.
#include <string>
#include <vector>

#include "content/assets/audio_setup.h"
#include "content/kit/kit.h"
#include "content/kit/ui_style.h"
#include "content/screens/day_weather_control.h"
#include "devscenes/developer_scenes.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sky.h"
#include "platform/ui.h"
#include "world/WeatherReport.h"

namespace ov::content {

namespace {


// --- The world ---------------------------------------------------------------

void addTree(Engine& e, const std::string& name, Vec3 at) {
  // The tree object has no mesh of its own and marks the trunk's foot: the trunk is 3 high and
  // centred at 1.5. The crown spans 2.5 to 6.5 and so overlaps the trunk's top.
  SceneObject& tree = e.createObject(name);
  tree.transform().setPosition(at);
  part(e, &tree.transform(), "Trunk", MeshKind::Cylinder, {0, 1.5f, 0}, {0.5f, 3, 0.5f}, {0.36f, 0.25f, 0.16f});
  part(e, &tree.transform(), "Crown", MeshKind::Sphere, {0, 4.5f, 0}, {3.5f, 4, 3.5f}, {0.18f, 0.38f, 0.16f});
}

// The parked truck; returns its two headlights (hidden), the vehicle lights
// the night switches on.
std::vector<Ref<SceneObject>> addTruck(Engine& e) {
  SceneObject& truck = e.createObject("Truck");
  truck.setTag("Player");
  truck.transform().setPosition({3, 0, 6});
  Transform* body = &truck.transform();
  // The truck faces -z, towards the camera: the cab spans -1.1 to 1.1 along z and the cargo box
  // follows from 1.4 to 7.4.
  part(e, body, "Cab", MeshKind::Box, {0, 1.6f, 0}, {2.4f, 2.4f, 2.2f}, {0.72f, 0.14f, 0.10f});
  part(e, body, "Cargo Box", MeshKind::Box, {0, 1.9f, 4.4f}, {2.5f, 3.0f, 6.0f}, {0.86f, 0.86f, 0.82f});
  // Three axles with a wheel on each side. The 90 degree roll lays the upright cylinder on its
  // side, and a centre height of 0.5 lets a wheel 1 across touch the ground.
  for (float z : {0.0f, 3.2f, 5.8f})
    for (float x : {-1.15f, 1.15f})
      part(e, body, "Wheel", MeshKind::Cylinder, {x, 0.5f, z}, {1.0f, 0.4f, 1.0f}, {0.08f, 0.08f, 0.08f},
           Color::black(), {0, 0, 90});
  std::vector<Ref<SceneObject>> lights;
  for (float x : {-0.8f, 0.8f}) {
    // The cab's front face is at z -1.1, so a lamp 0.06 deep centred at -1.12 sticks out slightly
    // instead of being buried in it.
    SceneObject& lamp = part(e, body, x < 0 ? "HeadLight Left" : "HeadLight Right", MeshKind::Box, {x, 1.0f, -1.12f},
                             {0.5f, 0.3f, 0.06f}, {1, 1, 0.9f}, {1.0f, 0.95f, 0.75f});
    spotLight(lamp, {1.0f, 0.95f, 0.8f}, 2.5f, 30, 50);
    lamp.transform().setLocalRotation(Quat::euler(0, 180, 0));  // shine towards the camera's side of the road
    // Switching the whole lamp object hides the glowing box and its spot light together.
    lamp.setActive(false);
    lights.emplace_back(lamp);
  }
  return lights;
}

void buildWorld(Engine& e) {
  SceneObject& camera = e.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0, 2.6f, -8});
  camera.transform().setEulerAngles({3, 0, 0});
  camera.addWith<Camera>([](Camera& c) {
    c.fieldOfView = 60;
    // The ground's far corners are about 687 units from the camera, so a far plane of 1000 keeps
    // all of it in view.
    c.farClip = 1000;
  });
  e.createObject("Sky").add<SkySystem>();

  part(e, nullptr, "Ground", MeshKind::Plane, {0, 0, 150}, {800, 1, 800}, {0.34f, 0.44f, 0.28f});
  // The slab is 0.02 thick and centred at 0.01, which puts its top just above the ground and keeps
  // the two surfaces from flickering.
  part(e, nullptr, "Road", MeshKind::Box, {0, 0.01f, 150}, {8, 0.02f, 500}, {0.24f, 0.24f, 0.26f});
  for (int i = 0; i < 12; ++i) {
    // Left trees stand at z 10, 32 and so on up to 252. The right ones are 11 further on, half a
    // step, so the two sides alternate.
    const float z = 10.0f + i * 22.0f;
    // The remainders shift the trees sideways, to -9, -11 or -13 on the left and 10 or 13 on the
    // right, which breaks up the straight rows and keeps clear of the road's edges at 4.
    addTree(e, "Tree L" + std::to_string(i), {-9.0f - (i % 3) * 2.0f, 0, z});
    addTree(e, "Tree R" + std::to_string(i), {10.0f + (i % 2) * 3.0f, 0, z + 11});
  }
  // Far down the road: the fog test looks at how well it stands out.
  part(e, nullptr, "Far Tower", MeshKind::Box, {0, 20, 180}, {14, 40, 14}, {0.10f, 0.10f, 0.12f});
}

// --- The interface ---------------------------------------------------------------

RectTransform& place(SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  // The object must already have a RectTransform, as the result is used unchecked. The pivot is
  // left as it was.
  RectTransform& rt = *o.get<RectTransform>();
  rt.setAnchor(anchor);
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

// Position counts from the parent's centre, so {0, 0} is the middle and a positive y lies above
// it.
Text& addLabel(Engine& e, SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
               Vec2 size, float fontSize = ui::type::button) {
  SceneObject& o = createElement(e, name, parent);
  place(o, {0.5f, 0.5f}, position, size);
  return o.addWith<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    t.bold = true;
    t.color = ui::palette::ink;
  });
}

SceneObject& addPanel(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  return ui::panel(e, parent, name, anchor, position, size);
}

Button& addButton(Engine& e, SceneObject& parent, const std::string& name, const std::string& caption, Vec2 position) {
  return ui::button(e, parent, name, caption, ui::ButtonRole::Primary, {0, 0}, position, {330, 96});
}

// One label per value, all in the same place and hidden; the owner shows one.
Ref<SceneObject> addIndicator(Engine& e, SceneObject& parent, const std::string& name, const std::string& caption,
                              Vec2 position) {
  Text& t = addLabel(e, parent, name, caption, position, {420, 60});
  t.object().setActive(false);
  return Ref<SceneObject>(t.object());
}

// Builds a notice in the middle of the canvas, hidden at first. Both notices use the same spot, so
// showing them together would overlap them.
SceneObject& addChangingPanel(Engine& e, SceneObject& canvas, const std::string& name, const std::string& caption) {
  SceneObject& panel = addPanel(e, canvas, name, {0.5f, 0.5f}, {0, 0}, {760, 170});
  addLabel(e, panel, "Text", caption, {0, 0}, {740, 150}, 44);
  panel.setActive(false);
  return panel;
}

// Builds the pop-up with its labels first, since the WeatherReport component is given references
// to them when it is added.
SceneObject& addWeatherReport(Engine& e, SceneObject& canvas) {
  SceneObject& popUp = addPanel(e, canvas, "WeatherPopUp", {1, 1}, {-290, -300}, {500, 480});
  addLabel(e, popUp, "Title", "WEATHER REPORT", {0, 185}, {480, 70}, 38);
  // Labels of one group share a height: 95 for the time of day, 15 for the weather, -65 for the
  // season. Steps of 80 leave 20 between labels 60 high.
  auto row = [&](const char* name, const char* caption, float y) { return addIndicator(e, popUp, name, caption, {0, y}); };
  Ref<SceneObject> day = row("TimeOfDay_Day", "DAY", 95), night = row("TimeOfDay_Night", "NIGHT", 95);
  // There are six weather labels here and eight in the status panel, so the two sets can't be
  // matched by index.
  Ref<SceneObject> clear = row("Weather_ClearSky", "CLEAR SKY", 15), clouds = row("Weather_Clouds", "CLOUDS", 15),
                   fog = row("Weather_Fog", "FOG", 15), snow = row("Weather_Snow", "SNOW", 15),
                   rain = row("Weather_Rain", "RAIN", 15), storm = row("Weather_Storm", "STORM", 15);
  Ref<SceneObject> spring = row("Season_Spring", "SPRING", -65), summer = row("Season_Summer", "SUMMER", -65),
                   winter = row("Season_Winter", "WINTER", -65), autumn = row("Season_Autumn", "AUTUMN", -65);
  // The dashes stand in until a temperature is written to this text.
  Text& temperature = addLabel(e, popUp, "TemperatureText", "--", {0, -160}, {420, 80}, 56);
  popUp.addWith<WeatherReport>([&](WeatherReport& r) {
    r.TimeOfDay_Day = day;
    r.TimeOfDay_Night = night;
    r.Weather_ClearSky = clear;
    r.Weather_Clouds = clouds;
    r.Weather_Fog = fog;
    r.Weather_Snow = snow;
    r.Weather_Rain = rain;
    r.Weather_Storm = storm;
    r.Season_Spring = spring;
    r.Season_Summer = summer;
    r.Season_Winter = winter;
    r.Season_Autumn = autumn;
    r.TemperatureText = &temperature;
  });
  popUp.setActive(false);
  return popUp;
}

void buildInterface(Engine& e, std::vector<Ref<SceneObject>> vehicleLights) {
  SceneObject& canvas = ui::canvas(e, "Canvas");
  SceneObject& status = addPanel(e, canvas, "Status", {0, 1}, {270, -110}, {460, 160});
  // Each pair holds a name stem and a caption: "Noon" makes an object named NoonObj that reads
  // NOON. The order here becomes the order of the indicator lists, so moving an entry changes its
  // index for the day-and-weather system.
  const char* times[][2] = {{"Noon", "NOON"}, {"Sunset", "SUNSET"}, {"Night", "NIGHT"}, {"Sunrise", "SUNRISE"}};
  const char* weathers[][2] = {{"Clear", "CLEAR"},          {"LightClouds", "LIGHT CLOUDS"},
                               {"MediumClouds", "MEDIUM CLOUDS"}, {"HeavyClouds", "HEAVY CLOUDS"},
                               {"Foggy", "FOGGY"},           {"LightRain", "LIGHT RAIN"},
                               {"HeavyRain", "HEAVY RAIN"},   {"RainStorm", "RAIN STORM"}};
  std::vector<Ref<SceneObject>> timeIndicators, weatherIndicators;
  // Times share the upper line at 35 and weathers the lower one at -35, so one of each can be
  // shown together.
  for (auto& t : times) timeIndicators.push_back(addIndicator(e, status, std::string(t[0]) + "Obj", t[1], {0, 35}));
  for (auto& w : weathers)
    weatherIndicators.push_back(addIndicator(e, status, std::string(w[0]) + "Obj", w[1], {0, -35}));

  SceneObject& changingTime = addChangingPanel(e, canvas, "ChangingTimeOfDayPanel", "CHANGING TIME OF DAY...");
  SceneObject& changingWeather = addChangingPanel(e, canvas, "ChangingWeatherPanel", "CHANGING WEATHER...");
  SceneObject& report = addWeatherReport(e, canvas);

  // The three buttons are 330 wide with centres 350 apart, which leaves a gap of 20.
  Button& nextTime = addButton(e, canvas, "NextTimeOfDay", "NEXT TIME OF DAY", {215, 80});
  Button& nextWeather = addButton(e, canvas, "NextWeather", "NEXT WEATHER", {565, 80});
  Button& showReport = addButton(e, canvas, "WeatherButton", "WEATHER REPORT", {915, 80});
  // The handler lives on after this function returns, so it keeps a Ref of its own.
  Ref<SceneObject> reportRef(report);
  // Each press flips the pop-up's own flag; as it starts hidden, the first press shows it.
  showReport.onClick.add([reportRef] { reportRef->setActive(!reportRef->activeSelf()); });

  // The lists are moved because nothing here uses them afterwards. Values go in by position, and
  // the two panels and the two lists have matching types, so keep time before weather.
  buildDayWeatherSystem(e, {changingTime, changingWeather, std::move(timeIndicators), std::move(weatherIndicators),
                            std::move(vehicleLights), &nextTime, &nextWeather});
}

}  // namespace

void registerSkyScene(Engine& engine) {
  RenderEnvironment::of(engine);  // before any frame runs, so no system is added mid-frame
  UiSystem::of(engine);
  engine.registerScene(kSkySceneName, [](Engine& e) {
    addAudioController(e);
    buildWorld(e);
    // The truck's hidden headlights pass straight from addTruck through buildInterface to the
    // day-and-weather system, which needs them in order to switch them.
    buildInterface(e, addTruck(e));
  });
}

}  // namespace ov::content
