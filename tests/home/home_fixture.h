#pragma once
// A small home scene for the controller's tests: the real interface read
// from data/ui, three trucks, three trailers and three locations, a click
// counter on the audio controller, and the game state of a fresh install.
// Loading the scene "Home" again is a new home load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/assets/audio_setup.h"
#include "content/assets/sounds.h"
#include "content/screens/home_panels.h"
#include "home/GamePlayUIController.h"
#include "platform/audio.h"
#include "platform/sky.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

namespace ov::testing {

inline constexpr const char* kHomeScene = "Home";
// The position in this list is the index of a location in all the lists buildHome() fills from it.
inline const std::vector<std::string> kFixtureLocations{"Harbour", "Quarry", "Farmland"};

class HomeFixture : public ::testing::Test {
 protected:
  Harness h;
  // Empty until Home is loaded, and replaced by each further load, so tests should go through c()
  // and not keep a reference across reloadHome().
  Ref<GamePlayUIController> ui;
  Ref<AudioSource> clickSource, sfxSource;
  // Read only when Boot is built; changing it after the start has no effect on the running game.
  int32_t firstGold = 500;
  // Goes by truck index together with prices. With the default 500 gold, truck 1 at 300 can be
  // bought and truck 2 at 1000 cannot.
  std::vector<bool> unlocked{true, false, false};
  std::vector<int32_t> prices{0, 300, 1000};

  // These fields are static and outlive the engine, so a value left by one test would reach the
  // next. A derived fixture that overrides SetUp() has to call this one, or no scene is
  // registered.
  void SetUp() override {
    GameController::IsFirstTime = true;
    GameController::IsFromPlay = false;
    GameController::StartingLocation.clear();
    GameController::DestinationLocation.clear();
    GameController::CurrentTrailer = 1;
    registerScenes();
  }
  // Errors inside callbacks are contained by the engine: a test that passes
  // over a failed step would prove nothing, so every one is reported here.
  void TearDown() override {
    for (const auto& entry : h.engine().log().entries())
      if (entry.level == LogLevel::Error) ADD_FAILURE() << "logged error: " << entry.text;
  }

  void registerScenes() {
    Engine& e = h.engine();
    // The builders keep this and run again at each load, which is how values changed by a test
    // reach the next scene. The fixture owns the harness, so it outlives the engine that calls
    // them.
    e.registerScene("Boot", [this](Engine& en) { buildPersistent(en); });
    e.registerScene(kHomeScene, [this](Engine& en) { buildHome(en); });
  }

  // A fresh start of the application: persistent singletons, then home.
  void startApplication() {
    // Boot has to come first: gold() and clicks() use the objects it creates.
    h.engine().loadSceneNow("Boot");
    h.engine().loadSceneNow(kHomeScene);
  }
  // Boot is not run again, so gold, purchases and the chosen truck carry over, while unlocked and
  // prices are read afresh.
  void reloadHome() { h.engine().loadSceneNow(kHomeScene); }
  // A start through the loading and the intro's end, on to the main screen.
  void startToMainScreen() {
    // The order matters: the loading waits must have run out before the intro's end is signalled.
    startApplication();
    finishLoading();
    c().TimeLineOnFrontCanvas();
  }

  GamePlayUIController& c() { return *ui; }
  PrefStore& prefs() { return h.engine().prefs(); }
  // Counts from the start of the application, so compare two readings instead of expecting a fixed
  // number.
  int clicks() const { return static_cast<int>(clickSource->playCount()); }
  int32_t gold() { return GameController::Instance().GetTotalCash(); }
  // Looks at the object's own switch only; an object under a hidden parent still counts as shown.
  // The reference must not be empty.
  bool shown(const Ref<SceneObject>& o) const { return o->activeSelf(); }
  QualitySettings& quality() { return h.engine().app().quality; }

  static SceneObject& obj(Engine& e, const std::string& name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject& o = e.createObject(name, parent ? &parent->transform() : nullptr);
    o.setActive(active);
    return o;
  }
  void buildPersistent(Engine& e) {
    const int32_t goldAtStart = firstGold;
    e.createObject("GameController").addWith<GameController>([goldAtStart](GameController& g) { g.TotalCash = goldAtStart; });
    const AudioController& audio = *content::addAudioController(e).get<AudioController>();
    clickSource = audio.BtnClick_AudioSource;
    sfxSource = audio.SFX_AudioSource;
  }

  // The home scene's real interface (data/ui/home.json) on a controller
  // with this fixture's fleet, trailers and locations; the scene's other
  // references (sky, music, horn, cameras, intro, models) are bare objects.
  void buildHome(Engine& e) {
    AudioSystem& audio = AudioSystem::of(e);
    e.createObject("Sky").add<SkySystem>();  // what the day-and-weather control steps
    SceneObject& holder = obj(e, "GamePlayUIController");
    auto hidden = [&](const char* name) { return Ref<SceneObject>(obj(e, name, nullptr, false)); };
    auto shownObj = [&](const char* name) { return Ref<SceneObject>(obj(e, name)); };
    ui.reset(&holder.addWith<GamePlayUIController>([&](GamePlayUIController& u) {
      u.MedievelBg = sounds::clip("HomeMusic1");
      u.SoftBg = sounds::clip("HomeMusic2");
      u.BgMusic = &obj(e, "BgMusic").add<AudioSource>();
      u.TimeLineObj = hidden("TimeLine");
      u.FreeLookCameraObj = hidden("FreeLookCamera");
      u.HornsClips = {sounds::clip("Horn1"), sounds::clip("Horn2"), sounds::clip("Horn3")};
      u.HornAudioSource = &obj(e, "Horn").add<AudioSource>();
      u.IntroTruck = hidden("IntroTruck");
      u.RotateCamera = hidden("RotateCamera");
      u.Camera1 = shownObj("Camera1");
      u.Camera2 = shownObj("Camera2");
      u.HiddenGoldThreshold = 5;

      u.VehiclesHolder = shownObj("VehiclesHolder");
      u.TrailersHolder = shownObj("TrailersHolder");
      for (int i = 1; i <= 3; ++i) u.Trailers.emplace_back(obj(e, "Trailer" + std::to_string(i), nullptr, false));
      u.MainEnvirnment = shownObj("MainEnvirnment");

      for (int i = 1; i <= 3; ++i) u.Trucks.emplace_back(obj(e, "Truck" + std::to_string(i), nullptr, false));
      u.TrucksUnlockedOrNot = unlocked;
      u.TruckUnlockedCashPrice = prices;
      u.TruckWeight = {1500, 2400, 3100.5f};
      u.TruckSpeed = {90, 110, 12.5f};
      u.TruckTorque = {800, 1200, 1600};
      u.TruckRpm = {2600, 2800, 3000};
      u.TruckFuelCapacity = {60, 80, 120};

      u.MasterAMG = &audio.masterGroup();
      u.MusicAMG = &audio.musicGroup();
      u.SfxAMG = &audio.sfxGroup();
      u.PresetShadowModes = {ShadowMode::Disable, ShadowMode::HardOnly, ShadowMode::HardOnly,
                             ShadowMode::All,     ShadowMode::All,      ShadowMode::All};
    }));
    content::buildHomeInterface(e, *ui, {kFixtureLocations, {}});
  }

  // The loading sequence's waits: 0.1 s x 4 + 0.5 s of real time.
  void finishLoading() { h.seconds(1.0); }
};

}  // namespace ov::testing
