// The home scene "GamePlay": a showroom yard with the fleet on a turntable
// and the trailers beside it, the intro's cameras and timeline, and the home
// menus, all run by one GamePlayUIController.
#include <mutex>
#include <string>
#include <vector>

#include "content/assets/audio_setup.h"
#include "content/assets/fleet_models.h"
#include "content/assets/sounds.h"
#include "content/assets/vegetation.h"
#include "content/components/home_orbit_camera.h"
#include "content/kit/kit.h"
#include "content/kit/sign_text.h"
#include "content/scenes/scenes.h"
#include "content/screens/home_panels.h"
#include "content/tables/home_settings.h"
#include "content/tables/tables.h"
#include "home/GamePlayUIController.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sky.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "services/AdsManager.h"
#include "services/ServiceManagers.h"
#include "state/GameController.h"

namespace ov::content {

namespace {

// Where the truck on display stands, and where the cameras look.
constexpr Vec3 kStage{0, 0, 0};
constexpr Vec3 kLookAt{0, 1.8f, 0};
constexpr float kTableRadius = 7.5f, kRimRadius = 7.9f;  // the turntable under the truck, and its rim
constexpr int kTableSides = 24;

// A part with one of the generated surface textures.
SceneObject& surface(SceneObject& o, SurfaceTexture texture, float scale) {
  Material& m = o.get<MeshRenderer>()->material();
  m.texture = texture;
  m.textureScale = scale;
  return o;
}

// A slab lying on the ground shadows nothing a player sees; leaving it out
// of the sun's map keeps the map's pass to what stands up.
SceneObject& flat(SceneObject& o) {
  o.get<MeshRenderer>()->castShadows = false;
  return o;
}

// What makes the hangar a workshop: windows high in its back wall, roller
// doors and the brand lettered on its stripe. One merged mesh, one draw.
std::shared_ptr<const MeshData> hangarDetails() {
  MeshBuilder m;
  const float wall = -19.7f;  // the back wall's face towards the stage
  const Color frame{0.9f, 0.9f, 0.88f}, pane{0.5f, 0.6f, 0.72f}, door{0.6f, 0.62f, 0.66f}, line{0.3f, 0.31f, 0.34f};
  for (int i = 0; i < 8; ++i) {  // the high windows
    const float x = -18.4f + i * 5.25f;
    m.box({x, 11.0f, wall + 0.03f}, {3.4f, 1.0f, 0.06f}, frame);
    m.box({x, 11.0f, wall + 0.07f}, {3.2f, 0.8f, 0.03f}, pane);
  }
  for (float x : {-14.0f, 14.0f}) {  // two roller doors behind the trailers' and trucks' places
    m.box({x, 2.6f, wall + 0.03f}, {6, 5.2f, 0.06f}, door);
    for (int k = 1; k < 10; ++k) {  // the slats' seams: flat strips, seen only from the front
      const float y = k * 0.52f, z = wall + 0.07f;
      m.quadFacing({x - 2.95f, y - 0.025f, z}, {x + 2.95f, y - 0.025f, z}, {x + 2.95f, y + 0.025f, z},
                   {x - 2.95f, y + 0.025f, z}, {0, 0, 1}, line);
    }
    m.box({x, 5.35f, wall + 0.1f}, {6.6f, 0.3f, 0.2f}, Color(0.95f, 0.62f, 0.15f));
  }
  paintText(m, "OSTREVINE TRUCKS", {0, 9.5f, -19.45f}, 180, 0.8f, Color(0.12f, 0.13f, 0.16f));
  return m.build();
}

// The trees round the yard: one merged mesh of mixed kinds.
std::shared_ptr<const MeshData> yardTrees() {
  const Vec3 trees[] = {{-40, 0, -35}, {-28, 0, -40}, {30, 0, -38}, {44, 0, -30}, {-52, 0, 8},
                        {54, 0, 12},   {-36, 0, 48},  {38, 0, 52},  {0, 0, -48},  {-60, 0, -20}};
  MeshBuilder m;
  Random random{2024u};
  for (Vec3 p : trees) tree(m, p, 8 + random() * 4, random);
  for (float x : {-27.0f, -24.5f, 25.0f, 27.5f}) bush(m, {x, 0, -23.5f}, 1.6f, Color(0.22f, 0.4f, 0.16f));
  return m.build();
}

// The yard: concrete, a turntable under the truck, a hangar behind it with a
// canopy and lamps, a fence, trees and a road beyond.
SceneObject& buildYard(Engine& e, std::vector<Ref<SceneObject>>& nightLights) {
  SceneObject& env = e.createObject("MainEnvirnment");
  Transform& t = env.transform();
  // Grass around the yard rather than under it: multisampling shades every
  // covered pixel, hidden ones too. The pieces' centres lie on the texture's
  // 4 m repeat, so the grass runs on across their edges.
  constexpr float kGrassRepeat = 4;
  const struct { Vec3 centre, size; } grass[] = {{{0, 0, -164}, {608, 1, 280}},
                                                 {{0, 0, 160}, {608, 1, 288}},
                                                 {{-164, 0, -4}, {280, 1, 40}},
                                                 {{164, 0, -4}, {280, 1, 40}}};
  for (const auto& g : grass)
    flat(surface(part(e, &t, "Ground", MeshKind::Plane, g.centre, g.size, {0.36f, 0.46f, 0.28f}),
                 SurfaceTexture::Grass, kGrassRepeat));
  // The yard's concrete leaves a hole where the turntable and its rim stand,
  // for the same reason.
  MeshBuilder paving;
  paving.slabWithHole({-30, -27}, {30, 19}, 0, 0.04f, {kStage.x, kStage.z}, kRimRadius, Color::white(), kTableSides);
  flat(surface(meshPart(e, &t, "Yard", paving.build(), Material{"Yard", {0.62f, 0.62f, 0.6f}}),
               SurfaceTexture::Concrete, 3));
  flat(surface(part(e, &t, "Road", MeshKind::Box, {0, 0.03f, 30}, {400, 0.04f, 10}, {0.26f, 0.26f, 0.28f}),
               SurfaceTexture::AsphaltLaneMarkings, 10));
  // The turntable and the rim round it share their outline (a built mesh
  // keeps all its sides at any distance), so the rim covers only what shows.
  MeshBuilder table, rim;
  table.cylinder(kStage + Vec3{0, 0.1f, 0}, kTableRadius, 0.2f, Color::white(), kTableSides);
  meshPart(e, &t, "Turntable", table.build(), Material{"Turntable", {0.2f, 0.21f, 0.24f}});
  rim.ring(kStage + Vec3{0, 0.07f, 0}, kTableRadius, kRimRadius, 0.14f, Color::white(), kTableSides);
  meshPart(e, &t, "TurntableRing", rim.build(), Material{"TurntableRing", {0.95f, 0.62f, 0.15f}});
  flat(surface(part(e, &t, "TrailerBay", MeshKind::Box, {16, 0.06f, -2}, {5, 0.08f, 16}, {0.5f, 0.5f, 0.5f}),
               SurfaceTexture::Concrete, 2));

  // The hangar behind the stage, open towards it.
  const Color wall{0.78f, 0.8f, 0.84f}, steel{0.3f, 0.32f, 0.36f}, brand{0.95f, 0.62f, 0.15f};
  surface(part(e, &t, "HangarBack", MeshKind::Box, {0, 6, -20}, {44, 12, 0.6f}, wall),
          SurfaceTexture::Metal, 3);
  surface(part(e, &t, "HangarLeft", MeshKind::Box, {-22, 6, -13}, {0.6f, 12, 14}, wall),
          SurfaceTexture::Metal, 3);
  surface(part(e, &t, "HangarRight", MeshKind::Box, {22, 6, -13}, {0.6f, 12, 14}, wall),
          SurfaceTexture::Metal, 3);
  part(e, &t, "HangarRoof", MeshKind::Box, {0, 12.3f, -12}, {46, 0.6f, 17}, steel);
  part(e, &t, "Stripe", MeshKind::Box, {0, 9.5f, -19.6f}, {44, 1.2f, 0.2f}, brand);
  for (float x : {-20.0f, 20.0f})
    part(e, &t, "Pillar", MeshKind::Box, {x, 6, -4}, {0.6f, 12, 0.6f}, steel);
  for (float x : {-11.0f, 11.0f}) {
    SceneObject& lamp = part(e, &t, "CanopyLamp", MeshKind::Box, {x, 11.8f, -6}, {3, 0.2f, 1}, {1, 1, 0.95f});
    lamp.get<MeshRenderer>()->material().emission = {0.9f, 0.9f, 0.85f};
    lamp.get<MeshRenderer>()->castShadows = false;
  }
  // Floodlights on the stage; the day control switches them on at night.
  for (float x : {-15.0f, 15.0f}) {
    part(e, &t, "LightPole", MeshKind::Cylinder, {x, 4, 12}, {0.3f, 8, 0.3f}, steel);
    SceneObject& flood = e.createObject("FloodLight", &t);
    flood.transform().setLocalPosition({x, 8, 12});
    flood.transform().setLocalRotation(Quat::euler(35, x < 0 ? 150.0f : 210.0f, 0));
    spotLight(flood, {1, 0.95f, 0.85f}, 3, 30, 70);
    flood.setActive(false);
    nightLights.emplace_back(flood);
  }
  for (int i = 0; i < 14; ++i) {
    const float x = -70 + i * 11.0f;
    part(e, &t, "FencePost", MeshKind::Box, {x, 0.8f, -26}, {0.15f, 1.6f, 0.15f}, steel);
  }
  part(e, &t, "FenceRail", MeshKind::Box, {0, 1.3f, -26}, {150, 0.1f, 0.1f}, steel);
  // Against the hangar's walls and in its shade: no shadows of their own.
  meshPart(e, &t, "HangarDetails", hangarDetails(), Material{"HangarDetails", Color::white()})
      .get<MeshRenderer>()
      ->castShadows = false;
  // The trees stand far off the stage, where the view hardly sees their
  // shadows: the sun's pass keeps to the hangar, the stage and the truck.
  meshPart(e, &t, "Trees", yardTrees(), Material{"Trees", Color::white()}).get<MeshRenderer>()->castShadows = false;
  return env;
}

SceneObject& camera(Engine& e, const std::string& name, int depth, bool active) {
  SceneObject& o = e.createObject(name);
  o.addWith<Camera>([&](Camera& c) {
    c.fieldOfView = 50;
    c.nearClip = 0.3f;
    c.farClip = 700;
    c.depth = depth;
  });
  o.setActive(active);
  return o;
}

Quat lookRotation(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return Quat::euler(-std::atan2(d.y, flat) / kDegToRad, std::atan2(d.x, d.z) / kDegToRad, 0);
}

PoseKey key(double time, Vec3 eye, Vec3 look = kLookAt) { return {time, eye, lookRotation(eye, look)}; }

// The intro: a low sweep past the truck's nose, a cut (a quick dip to
// black), then a slow rise round to the showroom view; at the end it hands
// over to the home screen.
void buildIntro(Engine& e, GamePlayUIController& ui, SceneObject& fadeImage, double seconds) {
  SceneObject& camera1 = camera(e, "Camera1", 3, false);
  SceneObject& camera2 = camera(e, "Camera2", 4, false);
  ui.Camera1 = camera1;
  ui.Camera2 = camera2;
  const double cut = seconds * 0.5;
  SceneObject& timeline = e.createObject("TimeLineObj");
  timeline.setActive(false);
  timeline.addWith<TimelinePlayer>([&](TimelinePlayer& p) {
    p.duration = seconds;
    p.transformTracks.push_back({Ref<SceneObject>(camera1),
                                 {key(0, {-14, 1.2f, 9}, {0, 1.4f, 2}), key(cut, {6, 1.0f, 8}, {0, 1.6f, 0})},
                                 true});
    p.transformTracks.push_back({Ref<SceneObject>(camera2),
                                 {key(cut, {11, 6.5f, -6}), key(seconds * 0.8, {12, 4, 6}),
                                  key(seconds, {10, 3.4f, 9.5f})},
                                 true});
    p.activationTracks.push_back({Ref<SceneObject>(camera1), 0, cut});
    p.activationTracks.push_back({Ref<SceneObject>(camera2), cut, seconds});
    p.fadeTracks.push_back({Ref<Graphic>(*fadeImage.get<Image>()),
                            {{0, 1}, {1.5, 0}, {cut - 0.35, 0}, {cut, 1}, {cut + 0.4, 0}}});
    p.endReceiver = Ref<Component>(ui);
    p.endOperation = "TimeLineOnFrontCanvas";
  });
  ui.TimeLineObj = timeline;
}

// The persistent services, when the scene is opened directly (no boot).
void ensureServices(Engine& e) {
  if (!GameController::instance()) addGameController(e, firstRunGold());
  if (!AudioController::instance()) addAudioController(e);
  if (!AdsManager::instance()) services::createServiceManagers(e);
}

void fillFleet(GamePlayUIController& ui, Engine& e, SceneObject& vehicles) {
  for (const TruckEntry& truck : fleetTable()) {
    SceneObject& model = buildTruckModel(e, truck.number);
    model.transform().setParent(&vehicles.transform(), false);
    model.transform().setLocalPosition({0, 0.2f, 0});
    model.setActive(false);
    ui.Trucks.emplace_back(model);
    ui.TrucksUnlockedOrNot.push_back(truck.unlocked);
    ui.TruckUnlockedCashPrice.push_back(truck.TruckUnlockedCashPrice);
    ui.TruckWeight.push_back(truck.TruckWeight);
    ui.TruckSpeed.push_back(truck.TruckSpeed);
    ui.TruckTorque.push_back(truck.TruckTorque);
    ui.TruckRpm.push_back(truck.TruckRpm);
    ui.TruckFuelCapacity.push_back(truck.TruckFuelCapacity);
  }
}

void buildHomeScene(Engine& e) {
  ensureServices(e);
  const HomeSettings& settings = homeSettings();
  AudioSystem& audio = AudioSystem::of(e);

  e.createObject("Sky").add<SkySystem>();
  SceneObject& base = camera(e, "HomeCamera", 0, true);
  base.transform().setPosition({10, 3.4f, 9.5f});
  base.transform().setRotation(lookRotation({10, 3.4f, 9.5f}, kLookAt));

  std::vector<Ref<SceneObject>> nightLights;
  SceneObject& env = buildYard(e, nightLights);

  SceneObject& holder = e.createObject("GamePlayUIController");
  GamePlayUIController& ui = holder.add<GamePlayUIController>();
  ui.MainEnvirnment = env;
  ui.HiddenGoldThreshold = settings.hiddenGoldTaps;
  ui.PresetShadowModes = settings.presetShadowModes;

  SceneObject& vehicles = e.createObject("VehiclesHolder", &env.transform());
  vehicles.transform().setLocalPosition(kStage);
  vehicles.transform().setLocalRotation(Quat::euler(0, 35, 0));
  ui.VehiclesHolder = vehicles;
  fillFleet(ui, e, vehicles);
  SceneObject& intro = buildTruckModel(e, fleetTable().front().number);
  intro.setName("IntroTruck");
  intro.transform().setParent(&vehicles.transform(), false);
  intro.transform().setLocalPosition({0, 0.2f, 0});
  intro.setActive(false);
  ui.IntroTruck = intro;

  SceneObject& trailers = e.createObject("TrailersHolder", &env.transform());
  trailers.transform().setLocalPosition(kStage);
  trailers.transform().setLocalRotation(Quat::euler(0, 125, 0));  // side on to the showroom view
  for (const TrailerEntry& trailer : trailerTable()) {
    SceneObject& model = buildTrailerModel(e, trailer.number);
    model.transform().setParent(&trailers.transform(), false);
    model.transform().setLocalPosition({0, 0.2f, 0});
    model.setActive(false);
    ui.Trailers.emplace_back(model);
  }
  ui.TrailersHolder = trailers;

  SceneObject& rotate = camera(e, "RotateCamera", 5, false);
  rotate.addWith<HomeOrbitCamera>([](HomeOrbitCamera& o) {
    o.target = kLookAt;
    o.yawDegrees = 45;
  });
  ui.RotateCamera = rotate;
  SceneObject& freeLook = camera(e, "FreeLookCameraObj", 6, false);
  freeLook.addWith<HomeOrbitCamera>([](HomeOrbitCamera& o) {
    o.target = kLookAt;
    o.yawDegrees = 48;
    o.degreesPerSecond = 3;
    o.dragToLook = true;
  });
  ui.FreeLookCameraObj = freeLook;

  ui.MedievelBg = sounds::clip("HomeMusic1");
  ui.SoftBg = sounds::clip("HomeMusic2");
  ui.BgMusic = e.createObject("BgMusic").addWith<AudioSource>([&](AudioSource& s) {
    s.loop = true;
    s.volume = 0.8f;
    s.outputAudioMixerGroup = &audio.musicGroup();
  });
  ui.HornsClips = {sounds::clip("Horn1"), sounds::clip("Horn2"), sounds::clip("Horn3"), sounds::clip("Horn4")};
  ui.HornAudioSource = e.createObject("HornAudioSource").addWith<AudioSource>([&](AudioSource& s) {
    s.outputAudioMixerGroup = &audio.sfxGroup();
  });
  ui.MasterAMG = &audio.masterGroup();
  ui.MusicAMG = &audio.musicGroup();
  ui.SfxAMG = &audio.sfxGroup();

  HomeInterfaceOptions options;
  for (const LocationEntry& l : worldTable().locations) options.locations.push_back(l.name);
  options.vehicleLights = nightLights;
  HomeInterface screens = buildHomeInterface(e, ui, options);
  buildIntro(e, ui, *screens.fadeImage, settings.introSeconds);
}

}  // namespace

void prewarmHomeAssets() {
  // The two music loops take most of a second to synthesise: made on a
  // worker while the boot scene shows, the home scene's first load finds
  // them ready (or waits only for what is left).
  static std::once_flag once;
  std::call_once(once, [] { sounds::makeAhead({"HomeMusic1", "HomeMusic2", "Horn1", "Horn2", "Horn3", "Horn4"}); });
}

void registerHomeScene(Engine& engine) {
  RenderEnvironment::of(engine);  // before any frame runs, so no system is added mid-frame
  UiSystem::of(engine);
  engine.registerScene(kHomeSceneName, [](Engine& e) { buildHomeScene(e); });
}

}  // namespace ov::content
