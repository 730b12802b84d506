// "PlayTutorial": the practice ground with the tutorial truck, the shared
// heads-up display on the tutorial's screen, the instruction overlay and the
// walk-through.
#include "content/assets/audio_setup.h"
#include "content/assets/tutorial_ground.h"
#include "content/kit/kit.h"
#include "content/scenes/scenes.h"
#include "content/screens/driving_display.h"
#include "content/screens/hud_driving.h"
#include "content/screens/tutorial_panels.h"
#include "content/tables/tutorial_table.h"
#include "platform/ui.h"
#include "state/GameController.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "tutorial/TutorialSystem.h"

namespace ov::content {

namespace {

// The truck's camera anchors become the tutorial's own view anchors.
void wireCameraAnchors(TruckTutorial& screen, SceneObject& truck) {
  auto anchor = [&](const char* name) {
    Transform* found = nullptr;
    for (Transform* child : truck.transform().children())
      if (child->object().name() == name) found = child;
    SceneObject* o = found ? &found->object() : nullptr;
    if (!o) throw std::runtime_error(std::string("the tutorial truck has no camera anchor '") + name + "'");
    return Ref<SceneObject>(*o);
  };
  screen.OldWheelcamPos = anchor("OldWheelcamPos");
  screen.WheelCameraPosition = anchor("WheelCameraPosition");
  screen.FrontCameraPosition = anchor("FrontCameraPosition");
  screen.RightSideCameraPoition = anchor("RightSideCameraPoition");
  screen.LeftSideCameraPosition = anchor("LeftSideCameraPosition");
  screen.TopCameraPosition = anchor("TopCameraPosition");
}

// The truck's own mirrors are not switched in the tutorial, so their two
// rear views draw all along into the display's mirror images.
void addMirrorCameras(Engine& e, SceneObject& truck, const DrivingHud& hud) {
  struct Mirror {
    const char* name;
    float side;
    std::shared_ptr<RenderTexture> texture;
  };
  for (const Mirror& m : {Mirror{"LeftMirrorCamera", -1, hud.leftMirror}, Mirror{"RightMirrorCamera", 1, hud.rightMirror}}) {
    SceneObject& eye = child(e, &truck.transform(), m.name, {m.side * 1.7f, 2.4f, 2.2f}, {4, 180 + m.side * 10, 0});
    eye.addWith<Camera>([&](Camera& c) {
      c.targetTexture = m.texture;
      c.fieldOfView = 40;
      c.farClip = 150;
      c.depth = -2;
    });
  }
}

// The weather report's middle from the screen's middle, in display units.
constexpr Vec2 kTutorialWeatherReport{-60, 235};

void buildTutorial(Engine& e) {
  const TutorialTable& table = tutorialTable();
  // Opened straight from the command line the game state is not there yet:
  // it comes to life as in the boot scene, with the first-run gold.
  if (!GameController::instance()) addGameController(e, firstRunGold());
  // The coupling point and the trailer camera are looked up by the hand-over's
  // trailer: here it is the one parked on the practice ground.
  GameController::CurrentTrailer = table.trailer;
  addAudioController(e);
  buildDrivingCamera(e);  // first: the truck's own components look for it when created

  SceneObject& tutorialObject = e.createObject("TruckTutorial");
  // The limiter starts at the truck's top speed: five 10 km/h steps down, and back up.
  TruckTutorial& screen = tutorialObject.addWith<TruckTutorial>([](TruckTutorial& t) { t.MaxSpeedStep = 6; });
  auto& walk = tutorialObject.add<TruckTutorialWalkThrough>();
  auto& lifter = tutorialObject.add<TutorialSystem>();

  DrivingHud hud = buildDrivingHud(e, screen);
  hud.canvas->get<Canvas>()->sortingOrder = kTutorialHudOrder;
  PracticeGround ground = buildPracticeGround(e, table.truck, table.trailer);
  buildMiniMapView(e, *hud.playPanel, ground.miniMapPicture);
  buildTransparencyControl(e, *hud.playPanel);
  buildInstructionPanels(e, table, *hud.canvas, *hud.playPanel, screen, walk, lifter);
  // The weather report opens under the overlay while the panels show: above
  // the panel and left of the lifted weather button, so it is seen there,
  // and clear of LET'S GO at the end.
  if (screen.WeatherPopUp) screen.WeatherPopUp->get<RectTransform>()->anchoredPosition = kTutorialWeatherReport;
  addMirrorCameras(e, *ground.truck, hud);
  screen.Truck = *ground.truck;
  wireCameraAnchors(screen, *ground.truck);
}

}  // namespace

void registerTutorialScene(Engine& engine) { engine.registerScene(kTutorialSceneName, buildTutorial); }

}  // namespace ov::content
