// The tutorial drive on its practice ground, headless: loading, the
// tutorial's own settings of the driving display, the end of the tutorial
// and a practice coupling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "boot/SceneNames.h"
#include "content/content.h"
#include "content/tables/tables.h"
#include "content/tables/tutorial_table.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "tutorial/InstructionLift.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "vehicle/TrailerHitch.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;
using namespace ov::testing;

namespace {

// Plays the tutorial scene headless through its button handler, its walk-through and its truck,
// then reads the outcome from the display's fields, the stored preferences and the log. open
// writes the preferences before it loads the scene and looks up screen and truck afresh, so a test
// may open several times on one engine; openAndLoad also waits until the loading stages are over.
// press hands a button name straight to OnBtnClick, without hit-testing, while SetInstruction
// steps the panels. GoogleTest builds a new fixture for each test, but
// GameController::CurrentTrailer is static and outlives it.
class TutorialScene : public ::testing::Test {
 protected:
  Harness h;
  Engine& e() { return h.engine(); }
  TruckTutorial* screen = nullptr;
  TruckVehicleController* truck = nullptr;

  // A first start: the stored choices as the first run leaves them.
  void open(const std::string& steering = pref::kSteeringArrows, float transparency = 1,
            const std::string& tutorialFlag = pref::kYes) {
    content::registerContent(e());
    e().prefs().setString(pref::kIsTruckTutorial, tutorialFlag);
    e().prefs().setString(pref::kSteeringControl, steering);
    e().prefs().setFloat(pref::kTransparency, transparency);
    e().loadSceneNow(scenes::kPlayTutorial);
    screen = e().findObjectOfType<TruckTutorial>(true);
    ASSERT_NE(screen, nullptr);
    // The component is looked up by its base class, so the cast gives null if the truck carries
    // another kind of vehicle controller; the assertion below catches that.
    truck = dynamic_cast<TruckVehicleController*>(screen->Truck->get<VehicleController>());
    ASSERT_NE(truck, nullptr);
  }
  void openAndLoad() {
    open();
    h.seconds(2);
  }
  // The walk-through sits on the same object as the tutorial screen, so this works only after open
  // has set screen.
  TruckTutorialWalkThrough& walk() { return *screen->get<TruckTutorialWalkThrough>(); }
  void press(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) screen->OnBtnClick(name);
  }
  // Looks at the entries the log holds at the moment of the call, so it belongs at the end of a
  // test, after the steps it is to cover.
  void expectNoErrors() {
    for (const LogEntry& entry : e().log().entries())
      EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
  }
};

TEST_F(TutorialScene, LoadingStepsThroughItsStagesInRealTimeAndOpensOnTheFirstPanel) {
  open();
  e().setTimeScale(0);  // the loading waits count real time
  EXPECT_TRUE(screen->LoadingPanel->activeSelf());
  EXPECT_EQ(screen->LoadingText->text, "LOADING TUTORIAL");
  // The list starts with the value set before the first frame, 10, and grows only when a frame
  // ends on a new value. Frames that wait on a stage add nothing, so the list shows the order of
  // the stages and not their length.
  std::vector<float> seen{screen->LoadingSlider->value()};
  for (int i = 0; i < 120; ++i) {
    h.frames(1);
    if (screen->LoadingSlider->value() != seen.back()) seen.push_back(screen->LoadingSlider->value());
  }
  EXPECT_EQ(seen, (std::vector<float>{10, 40, 50, 60, 65, 70, 75, 90, 100}));
  EXPECT_FALSE(screen->LoadingPanel->activeSelf());
  EXPECT_TRUE(screen->PlayPanel->activeSelf());
  EXPECT_TRUE(screen->TempInstructionsHolder->activeSelf());
  ASSERT_FALSE(walk().Instructions.empty());
  EXPECT_TRUE(walk().Instructions[0]->activeSelf());
  // Starts at 1 because panel 0 is the one that must show; all the others stay hidden until
  // SetInstruction reaches them.
  for (size_t i = 1; i < walk().Instructions.size(); ++i) EXPECT_FALSE(walk().Instructions[i]->activeSelf());
  EXPECT_FALSE(screen->LetsGo->activeSelf());
  // The expected text is built with a stream, which prints a whole float without decimals: a limit
  // of 80 becomes 80, a line break and Km/h.
  std::ostringstream speed;
  speed << truck->maxspeed << "\nKm/h";
  EXPECT_EQ(screen->TruckMaxSpeedText->text, speed.str());
  // The first frame's gear colours.
  EXPECT_EQ(screen->DriveText->color, Color(1, 0, 0, 1));
  EXPECT_EQ(screen->ReverseText->color, Color(1, 1, 1, 1));
  expectNoErrors();
}

TEST_F(TutorialScene, TeachesTheSteeringWheelAndKeepsTheStoredArrowsChoice) {
  open(pref::kSteeringArrows);
  h.seconds(2);
  VehicleSystem& vehicles = VehicleSystem::of(e());
  // The wheel is active for the vehicles while the preference still says arrows: the tutorial
  // overrides the choice in use and leaves the stored one untouched.
  EXPECT_EQ(vehicles.mobileController, MobileController::SteeringWheel);
  EXPECT_EQ(e().prefs().getString(pref::kSteeringControl), pref::kSteeringArrows);
  EXPECT_TRUE(e().findIncludingInactive("HUD/PlayPanel/SteeringControls")->activeInHierarchy());
  EXPECT_FALSE(e().findIncludingInactive("HUD/PlayPanel/ArrowsControls")->activeInHierarchy());
  // Dragging the wheel a quarter turn clockwise steers right.
  Rect wheel = e().findIncludingInactive("HUD/PlayPanel/SteeringControls/Steering")->get<RectTransform>()->screenRect();
  Vec2 c = wheel.center();
  // Four tenths of the width keeps the pointer inside the wheel, whose edge lies at five tenths
  // from the centre.
  float radius = wheel.width * 0.4f;
  for (int i = 0; i <= 10; ++i) {
    // Window y grows downwards, so -90 degrees is the top of the wheel. The angle goes from -90 at
    // i = 0 through -45 at i = 5 to 0 at i = 10, the right-hand side, which is clockwise on
    // screen.
    float a = -kPi / 2 + kPi / 2 * float(i) / 10;  // from the top round to the right
    // The pointer stays pressed at each point and a frame runs after each move, so the wheel sees
    // one continuous drag and not eleven separate presses.
    e().input().setPointer({c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, true);
    h.frames(1);
  }
  EXPECT_GT(vehicles.mobile.steer, 0.1f) << "the wheel does not steer";
  e().input().setPointer(c, false);
  h.frames(1);
  VehicleCamera& rig = *e().findObjectOfType<VehicleCamera>();
  EXPECT_EQ(rig.playerCar.get(), truck);
  EXPECT_FLOAT_EQ(rig.camera()->nearClip, 0.1f);
  // Finishing the tutorial does not store the wheel either.
  for (size_t i = 0; i < walk().Instructions.size(); ++i) walk().SetInstruction();
  EXPECT_EQ(e().prefs().getString(pref::kSteeringControl), pref::kSteeringArrows);
}

// The limiter starts at the top speed; only the five middle steps move it.
TEST_F(TutorialScene, SpeedLimitMovesInStepsOfTenKilometresAnHour) {
  openAndLoad();
  const float top = truck->maxspeed;
  struct Case {
    int press;
    float expected;  // relative to the top speed
  };
  // Five presses down reach 50 below the top speed and the sixth changes nothing; five presses up
  // return to the top speed and the sixth again changes nothing. The cases build on each other, so
  // their order matters.
  const Case cases[] = {{-1, -10}, {-1, -20}, {-1, -30}, {-1, -40}, {-1, -50}, {-1, -50},
                        {+1, -40}, {+1, -30}, {+1, -20}, {+1, -10}, {+1, 0},   {+1, 0}};
  float before = truck->maxspeed;
  for (const Case& c : cases) {
    screen->ChangeTruckSpeed(c.press);
    EXPECT_FLOAT_EQ(truck->maxspeed, top + c.expected) << "after a press of " << c.press;
    // Compares with the limit before this press, so a jump of 20 fails here, while the 0 of a
    // press at either end of the range is accepted.
    float step = std::abs(truck->maxspeed - before);
    EXPECT_TRUE(step == 0 || step == 10) << "a press moved the limit by " << step;
    before = truck->maxspeed;
    std::ostringstream shown;
    shown << truck->maxspeed << "\nKm/h";
    EXPECT_EQ(screen->TruckMaxSpeedText->text, shown.str());
  }
}

TEST_F(TutorialScene, CameraCounterWrapsAfterSevenViewsAndEachModeSetsTheNearClip) {
  openAndLoad();
  VehicleCamera& rig = *e().findObjectOfType<VehicleCamera>();
  // Moves the near clip away from 0.1 first, so that finding 0.1 after the press proves the camera
  // mode set it and it was not simply left over.
  rig.camera()->nearClip = 0.3f;
  press("Camera");
  EXPECT_EQ(screen->CameraNumberText->text, "2/7");
  EXPECT_EQ(rig.cameraMode, CameraMode::FPS);
  EXPECT_FLOAT_EQ(rig.camera()->nearClip, 0.1f);
  rig.camera()->nearClip = 0.3f;
  press("Camera");
  EXPECT_EQ(rig.cameraMode, CameraMode::WHEEL);
  EXPECT_FLOAT_EQ(rig.camera()->nearClip, 0.1f);
  EXPECT_EQ(screen->WheelCameraPosition->transform().localPosition(),
            screen->OldWheelcamPos->transform().localPosition());
  press("Camera", 2);  // views 4 and 5
  EXPECT_EQ(screen->WheelCameraPosition->transform().localPosition(),
            screen->RightSideCameraPoition->transform().localPosition());
  // The counter stood at 5, so three presses give 6, 7 and then 1 again, with the chase view back.
  press("Camera", 3);  // 6, 7 and back to 1
  EXPECT_EQ(screen->CameraNumberText->text, "1/7");
  EXPECT_EQ(rig.cameraMode, CameraMode::TPS);
  EXPECT_TRUE(screen->Camera360->activeSelf());
  h.seconds(3.2);
  EXPECT_FALSE(screen->Camera360->activeSelf()) << "the view hint does not fade away";
}

TEST_F(TutorialScene, IndicatorsSwitchOffOnASecondPressAndHazardTakesOverLeft) {
  openAndLoad();
  press("LeftIndicator");
  EXPECT_EQ(truck->indicatorsOn, IndicatorsOn::Left);
  press("LeftIndicator");
  EXPECT_EQ(truck->indicatorsOn, IndicatorsOn::Off);
  // Turns the left indicator on again, because the second press had switched it off and the hazard
  // lights are to take over from a lit indicator.
  press("LeftIndicator");
  press("HazardLight");
  EXPECT_EQ(truck->indicatorsOn, IndicatorsOn::All);
  // The tick sounds at the start of each second and rests in the second half.
  AudioSource& tick = *screen->IndicatorAudioSource;
  // The timer is set by hand to put the next frame at a known point of the cycle: 0 falls in the
  // sounding half, 0.6 in the silent one.
  truck->indicatorTimer = 0;
  h.frames(1);
  EXPECT_TRUE(tick.isPlaying());
  truck->indicatorTimer = 0.6f;
  h.frames(1);
  EXPECT_FALSE(tick.isPlaying());
}

TEST_F(TutorialScene, HandBrakeRampsSlowlyAndReleasingMidRampDropsTheDragAtOnce) {
  openAndLoad();
  Rigidbody& body = *truck->rigid;
  screen->OnHandBrakeDown();
  // The first step is taken inside OnHandBrakeDown, before a frame runs: the drag rises by 0.011
  // from 0.05 to 0.061, and the next frame brings it to 0.072.
  EXPECT_NEAR(body.drag, 0.061f, 1e-4f);
  h.frames(1);
  EXPECT_NEAR(body.drag, 0.072f, 1e-4f);
  // At 0.011 a frame, twenty more frames lead to about 0.29, well inside the two bounds below.
  h.frames(20);
  EXPECT_GT(body.drag, 0.2f);
  EXPECT_LT(body.drag, 1.0f) << "the ramp is the run's fast one";
  EXPECT_FALSE(truck->BrakeLightHolder->activeSelf()) << "the tutorial leaves the brake lights alone";
  screen->OnHandBrakeUp();
  EXPECT_FLOAT_EQ(body.drag, 0.05f);
  // The drag is read again some frames later, because a ramp still running would raise it only
  // after the release.
  h.frames(5);
  EXPECT_FLOAT_EQ(body.drag, 0.05f) << "the ramp went on after the release";
}

TEST_F(TutorialScene, LightsMirrorsAndReverseChangeOnlyTheDisplay) {
  openAndLoad();
  // The first press shows the low beam on the display and the second the high beam, while the
  // truck's own lamp holders stay off both times.
  press("Light");
  EXPECT_TRUE(screen->LightLowBeam->activeSelf());
  EXPECT_FALSE(truck->LowHeadLightHodler->activeSelf());
  press("Light");
  EXPECT_TRUE(screen->LightHighBeam->activeSelf());
  EXPECT_FALSE(truck->HighHeadLightHodler->activeSelf());
  press("SideMirrors");
  EXPECT_TRUE(screen->SideMirrorLeft->activeSelf());
  // Together with the press above this makes three, which takes the mirrors from the left one
  // alone to both.
  press("SideMirrors", 2);
  EXPECT_EQ(screen->SideMirrorState, "Both");
  EXPECT_TRUE(screen->SideMirrorRight->activeSelf());

  press("Reverse");
  EXPECT_EQ(truck->direction, -1);
  EXPECT_TRUE(truck->canGoReverseNow);
  EXPECT_TRUE(screen->isSequenceRunning("ReverseLightCo"));
  // The holder is checked after each of the 90 frames, since a single look at the end could fall
  // into the dark half of a blink and miss it.
  for (int i = 0; i < 90; ++i) {
    h.frames(1);
    ASSERT_FALSE(truck->ReverseLightHolder->activeSelf()) << "the reversing lights blink in the tutorial";
  }
  press("Drive");
  EXPECT_FALSE(screen->isSequenceRunning("ReverseLightCo"));
  EXPECT_EQ(truck->direction, 1);
  expectNoErrors();
}

TEST_F(TutorialScene, TheRunsOwnButtonsDoNothingHere) {
  openAndLoad();
  for (const char* name : {"OnPause", "OnResume", "Control", "JobDetails", "Feedback", "RefillFuelTank",
                           "WatchVideoAd", "CloseFuelPopUp", "requestmorejobitems", "MiniMapBig", "Easy", "Tough",
                           "ModeSelectionPanel", "LetsPlay", "EasyMode", "ToughMode", "JobCargoSelectionPanel"})
    press(name);
  // A few frames give anything these buttons might have started time to show before the state is
  // checked.
  h.frames(5);
  EXPECT_FLOAT_EQ(e().timeScale(), 1);
  EXPECT_TRUE(screen->PlayPanel->activeSelf());
  EXPECT_TRUE(screen->TempInstructionsHolder->activeSelf());
  expectNoErrors();
}

TEST_F(TutorialScene, SeatBeltEndsTheWarningForGood) {
  openAndLoad();
  // Sets up the warning by hand instead of driving without a belt. The sequences are started under
  // the names the checks below ask for, as isSequenceRunning finds them by name.
  screen->IsCheckingSeatBelt = true;
  screen->startSequence("FastenSeatBeltCo", screen->FastenSeatBeltCo());
  screen->startSequence("SeatBeltBlinking", screen->SeatBeltBlinking());
  h.frames(1);
  press("SeatBelt");
  EXPECT_TRUE(screen->IsSeatBeltFastened);
  EXPECT_FALSE(screen->isSequenceRunning("FastenSeatBeltCo"));
  EXPECT_FALSE(screen->isSequenceRunning("SeatBeltBlinking"));
  EXPECT_EQ(screen->SeatbeltImage->color, Color(0, 1, 0, 1));
}

TEST_F(TutorialScene, FinishingTheWalkThroughStoresNoBeforeLetsGoAndLetsGoLeavesForHome) {
  openAndLoad();
  const size_t panels = walk().Instructions.size();
  EXPECT_EQ(panels, content::tutorialTable().panels.size());
  // Stops one call short of the end. Writing i + 1 < panels also avoids panels - 1, which would
  // wrap to a huge number for an unsigned zero.
  for (size_t i = 0; i + 1 < panels; ++i) walk().SetInstruction();
  EXPECT_EQ(e().prefs().getString(pref::kIsTruckTutorial), pref::kYes);
  // This last call ends the walk-through: only now does the preference change to no, the panels'
  // holder close and the LET'S GO button appear.
  walk().SetInstruction();
  EXPECT_EQ(e().prefs().getString(pref::kIsTruckTutorial), pref::kNo);
  EXPECT_FALSE(screen->TempInstructionsHolder->activeSelf());
  EXPECT_TRUE(screen->LetsGo->activeInHierarchy());
  EXPECT_FALSE(screen->LoadingPanel->activeSelf());

  // Goes through the interface system by the button's path, not through press, so the test also
  // covers the button's link to its handler; click.error says why a click failed.
  UiClickResult click = UiSystem::of(e()).clickButton("HUD/PlayPanel/LetsGo");
  ASSERT_TRUE(click.ok) << click.error;
  EXPECT_TRUE(screen->LoadingPanel->activeSelf());
  EXPECT_EQ(screen->LoadingText->text, "LOADING HOME");
  h.seconds(2.5);
  // Until the home scene is part of the build, its load is a logged failure.
  if (!e().hasScene(scenes::kGamePlay)) EXPECT_TRUE(h.logged("scene load failed: 'GamePlay'"));
  else EXPECT_EQ(e().activeScene(), scenes::kGamePlay);
}

TEST_F(TutorialScene, QuittingBeforeTheLastPanelBringsTheTutorialBackNextTime) {
  openAndLoad();
  for (size_t i = 0; i + 1 < walk().Instructions.size(); ++i) walk().SetInstruction();
  h.frames(2);
  // The restart must carry over the stored preferences, the one thing read afterwards. screen and
  // truck belong to the run before it and are not used again.
  h.restart();
  EXPECT_EQ(e().prefs().getString(pref::kIsTruckTutorial), pref::kYes);
}

// Each panel lifts the controls it explains above the overlay.
TEST_F(TutorialScene, EveryPanelLiftsItsControlsAboveTheOverlay) {
  openAndLoad();
  for (const content::InstructionEntry& entry : content::tutorialTable().panels) {
    for (const std::string& name : entry.lift) {
      SceneObject* control = nullptr;
      for (Transform* t = &e().findIncludingInactive("HUD")->transform(); t && !control;) {
        control = e().findIncludingInactive("HUD")->findChild(name);
        break;
      }
      // When findChild yields nothing, every rectangle under the HUD is compared by name, inactive
      // ones included. The loop does not stop at a match, so the last of several equal names is
      // kept.
      if (!control)
        for (auto* c : e().findIncludingInactive("HUD")->getAllInChildren<RectTransform>(true))
          if (c->object().name() == name) control = &c->object();
      ASSERT_NE(control, nullptr) << name;
      // A lifted control is recognised by a Canvas of its own, whose effective sorting order must
      // be strictly above that of the overlay.
      Canvas* own = control->get<Canvas>();
      ASSERT_NE(own, nullptr) << entry.name << " did not lift " << name;
      EXPECT_GT(own->effectiveSortingOrder(), e().findIncludingInactive("TutorialCanvas")->get<Canvas>()->sortingOrder);
    }
    // Moves on only after the current panel's controls are checked, so each lift has to be in
    // place while its panel shows.
    walk().SetInstruction();
  }
  expectNoErrors();
}

TEST_F(TutorialScene, BackingUnderTheParkedTrailerCouplesItWithoutAnError) {
  openAndLoad();
  auto* trailer = e().findObjectOfType<TrailerScriptUpdated>(true);
  ASSERT_NE(trailer, nullptr);
  // Lined up in the bay, a few metres ahead of the trailer's nose.
  Vec3 nose = trailer->transform().position();
  // Same x as the trailer and no rotation, 9.5 further along z: reversing straight back leads to
  // the trailer without any steering.
  truck->transform().setPosition({nose.x, 0.2f, nose.z + 9.5f});
  truck->transform().setRotation(Quat::identity());
  h.seconds(1, 0.02f);
  truck->externalController = true;  // the test holds the pedals, not the devices
  truck->StartEngine(true);
  press("Reverse");
  // In reverse the brake input drives the truck, so this is a gentle 30 percent push backwards.
  truck->brakeInput = 0.3f;  // the pedals swap in reverse
  // At 0.02 seconds a step, 1500 steps allow 30 seconds of driving; the loop ends early as soon as
  // the truck holds a trailer.
  for (int i = 0; i < 1500 && !truck->attachedTrailer; ++i) h.frames(1, 0.02f);
  truck->brakeInput = 0;
  EXPECT_EQ(&truck->screen(), static_cast<ScreenController*>(screen)) << "the truck is not bound to the tutorial";
  ASSERT_TRUE(truck->attachedTrailer) << "the truck never coupled; it stands at " << truck->transform().position().x
                                       << ", " << truck->transform().position().y << ", "
                                       << truck->transform().position().z << ", trailer at " << nose.z;
  // attachedTrailer is set when the coupling begins, IsTrailerAttached only once it has settled,
  // hence the extra time before the second check.
  h.seconds(1.5, 0.02f);
  EXPECT_TRUE(trailer->IsTrailerAttached) << "the coupling never settled";
  expectNoErrors();
}

// Whatever trailer an earlier scene left in the hand-over, the tutorial
// couples its own (the one in its table) at that trailer's point and with
// that trailer's chase view.
TEST_F(TutorialScene, CouplesItsOwnTrailerWhateverTheHandOverSays) {
  const int own = content::tutorialTable().trailer;
  // Trailer numbers start at 1 and the table at 0, so trailer 1 is entry 0.
  const content::TrailerEntry& entry = content::trailerTable().at(static_cast<size_t>(own - 1));
  for (int stale : {2, 3, 7}) {
    SCOPED_TRACE(stale);
    // A hand-over that already names the tutorial's own trailer would prove nothing.
    if (stale == own) continue;
    GameController::CurrentTrailer = stale;
    openAndLoad();
    auto* trailer = e().findObjectOfType<TrailerScriptUpdated>(true);
    ASSERT_NE(trailer, nullptr);
    // Couples directly, without the drive back, since only the choice of coupling point and camera
    // view matters here.
    trailer->AttachTrailer(*truck);
    h.seconds(1.5, 0.02f);
    ASSERT_TRUE(trailer->IsTrailerAttached);
    Transform& point = truck->get<TrailerHitch>()->couplingPosition(own);
    EXPECT_LT((trailer->transform().localPosition() - point.localPosition()).length(), 0.05f);
    auto* camera = e().findObjectOfType<VehicleCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->TPSDistance, entry.cameraDistance);
    EXPECT_EQ(camera->TPSHeight, entry.cameraHeight);
    expectNoErrors();
  }
  // Puts the static hand-over back to 1, as later tests in the same process would otherwise start
  // with the last stale number.
  GameController::CurrentTrailer = 1;
}

// The panels say what the player sees: the engine button is the lamp itself
// (no caption) and goes green before the engine runs; the belt's chime and
// blinking stop at 10 km/h and the lamp stays red.
TEST_F(TutorialScene, TheEngineAndBeltPanelsSayWhatTheDisplayDoes) {
  openAndLoad();
  // Returns the text of the panel with that name. An unknown name records a failure and gives an
  // empty string, so the caller can go on without a null check.
  auto panelText = [](const std::string& name) {
    for (const content::InstructionEntry& p : content::tutorialTable().panels)
      if (p.name == name) return p.text;
    ADD_FAILURE() << "no panel " << name;
    return std::string();
  };
  SceneObject* engineButton = e().findIncludingInactive("EngineStartOrStop");
  ASSERT_NE(engineButton, nullptr);
  // A button without any text object passes as well; only a caption with words in it fails.
  if (Text* caption = engineButton->getInChildren<Text>(true)) {
    EXPECT_TRUE(caption->text.empty()) << caption->text;
  }
  press("EngineStartOrStop");
  EXPECT_TRUE(screen->EngineOn->activeSelf()) << "the lamp goes green at once";
  EXPECT_FALSE(truck->engineRunning);
  h.seconds(1.2, 0.02f);
  EXPECT_TRUE(truck->engineRunning);
  h.seconds(1, 0.02f);  // the belt check starts once the engine has settled

  // The velocity is in metres per second: 5 is 18 km/h, above the 10 km/h at which the belt
  // warning applies. Setting it to zero below brings the truck under that limit again.
  truck->rigid->setVelocity({0, 0, 5});
  h.frames(2, 0.02f);
  ASSERT_TRUE(screen->IsCheckingSeatBelt);
  truck->rigid->setVelocity({});
  h.frames(2, 0.02f);
  EXPECT_FALSE(screen->isSequenceRunning("FastenSeatBeltCo")) << "the chime stops at 10 km/h";
  EXPECT_EQ(screen->SeatbeltImage->color, Color(1, 0, 0, 1));

  struct Case {
    const char* panel;
    const char* says;
    const char* saysNot;
  };
  const Case cases[] = {{"Engine", "engine lamp", "Tap ENGINE"},
                        {"Engine", "green at once", "once she's running"},
                        {"SeatBelt", "slow down to 10 km/h and they stop", "until you do"},
                        {"SeatBelt", "lamp stays red", "BELT (B)"}};
  // Each case looks for one phrase the panel must contain and one it must not, so a text that has
  // both still fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    std::string text = panelText(c.panel);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find(c.saysNot), std::string::npos) << text;
  }
}

// Opened while the preference says the tutorial is done (from the command
// line, or a second visit), the scene is still the tutorial: its truck binds
// to the tutorial's screen, and the walk-through ends as usual.
TEST_F(TutorialScene, TheTruckBindsToTheTutorialWhateverThePreferenceSays) {
  for (const char* flag : {"No", "", "yes"}) {
    SCOPED_TRACE(flag);
    // Writes the flag anew in each round, because the end of the walk-through below leaves the
    // preference at no.
    open(pref::kSteeringArrows, 1, flag);
    h.seconds(2);
    EXPECT_EQ(&truck->screen(), static_cast<ScreenController*>(screen));
    EXPECT_TRUE(truck->IsTutorial);
    press("EngineStartOrStop");
    EXPECT_TRUE(screen->EngineOn->activeSelf());
    // The empty tank is left in place for a second of driving time, and the walk-through must
    // still reach its end afterwards.
    truck->fuelTank = 0;  // the tutorial has no empty-tank pop-up
    h.seconds(1, 0.02f);
    while (walk().CurrentInstruction < static_cast<int>(walk().Instructions.size())) walk().SetInstruction();
    EXPECT_EQ(e().prefs().getString(pref::kIsTruckTutorial), pref::kNo);
    EXPECT_TRUE(screen->LetsGo->activeSelf());
    expectNoErrors();
  }
}

// Every colour the tutorial gives the gear labels and the belt lamp carries
// the display's transparency.
TEST_F(TutorialScene, GearLabelsAndTheBeltLampKeepTheTransparency) {
  const float t = 0.4f;
  open(pref::kSteeringArrows, t);
  h.seconds(2);
  // The transparency is part of each expected colour, so a label painted in the right hue but
  // fully opaque fails the comparison.
  const Color red(1, 0, 0, t), white(1, 1, 1, t), green(0, 1, 0, t);
  struct Step {
    const char* action;
    Color drive, reverse, belt;
  };
  EXPECT_EQ(screen->DriveText->color, red);
  EXPECT_EQ(screen->ReverseText->color, white);
  // The steps run in order and each row gives the whole state after its press: SeatBelt leaves the
  // gear labels as Drive set them and turns only the lamp green.
  const Step steps[] = {{"Reverse", white, red, red}, {"Drive", red, white, red}, {"SeatBelt", red, white, green}};
  press("EngineStartOrStop");
  h.seconds(2.2, 0.02f);  // the belt check starts once the engine has settled
  truck->rigid->setVelocity({0, 0, 5});  // unbelted above 10 km/h: the lamp blinks
  h.frames(2, 0.02f);
  ASSERT_TRUE(screen->IsCheckingSeatBelt);
  EXPECT_EQ(screen->SeatbeltImage->color, red);
  // The lamp was red when the warning began; 0.6 seconds later the blink must have changed it to
  // white, still with the same transparency.
  h.seconds(0.6, 0.02f);
  EXPECT_EQ(screen->SeatbeltImage->color, white);
  truck->rigid->setVelocity({});
  h.frames(2, 0.02f);
  EXPECT_EQ(screen->SeatbeltImage->color, red) << "slowed down: the lamp stays red";
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    press(s.action);
    EXPECT_EQ(screen->DriveText->color, s.drive);
    EXPECT_EQ(screen->ReverseText->color, s.reverse);
    EXPECT_EQ(screen->SeatbeltImage->color, s.belt);
  }
}

}  // namespace

namespace ov {
namespace {

// Every panel outlines the controls it teaches while it shows, and only
// those: the ones lifted before keep their place in front but lose the mark.
TEST_F(TutorialScene, ThePanelsOwnControlsCarryTheHighlightWhileItShows) {
  openAndLoad();
  // Colour and enabled state must both match, so an outline that is switched off, or one of
  // another colour that belongs to the control's own look, does not count as the mark.
  auto marked = [](const SceneObject& control, Color color) {
    for (Outline* o : control.getAllInChildren<Outline>())
      if (o->enabled() && o->effectColor == color) return true;
    return false;
  };
  // Images with an alpha under 0.05 count as invisible. A control made only of such images is a
  // bare touch area, with nothing on which an outline could be seen.
  auto visible = [](const SceneObject& control) {
    for (Image* img : control.getAllInChildren<Image>())
      if (img->color.a >= 0.05f) return true;
    return false;
  };
  size_t checked = 0;
  std::vector<const SceneObject*> before;
  for (size_t i = 0; i < walk().Instructions.size(); ++i) {
    SCOPED_TRACE(walk().Instructions[i]->name());
    const InstructionLift* lift = walk().Instructions[i]->get<InstructionLift>();
    std::vector<const SceneObject*> now;
    // A panel without a lift leaves the list empty, so every control of the panel before it must
    // then have lost its mark.
    if (lift)
      for (const auto& control : lift->Controls) {
        // Recorded before the visibility test, so that an invisible control still counts as
        // belonging to this panel when the old ones are compared.
        now.push_back(control.get());
        if (!visible(*control)) continue;
        EXPECT_TRUE(marked(*control, lift->HighlightColor)) << control->name() << " is not marked";
        ++checked;
      }
    // A control that two panels in a row teach is still in the new list and may keep its mark;
    // only those that dropped out are checked.
    for (const SceneObject* old : before)
      if (std::find(now.begin(), now.end(), old) == now.end()) {
        // Uses the default highlight colour of a fresh InstructionLift, since the current panel
        // may have no lift to ask.
        EXPECT_FALSE(marked(*old, InstructionLift{}.HighlightColor)) << old->name() << " keeps the last panel's mark";
      }
    before = now;
    walk().SetInstruction();
    // Gives the next panel a frame to show and mark its controls before the following round reads
    // them.
    h.frames(1);
  }
  // Guards against a pass without any work: if no panel had a visible control, the checks above
  // would never run.
  EXPECT_GT(checked, 5u) << "the panels teach controls";
  expectNoErrors();
}

}  // namespace
}  // namespace ov
