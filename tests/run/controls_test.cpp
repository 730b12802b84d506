// The run's heads-up-display buttons: headlights, camera views, control side
// and scheme, speed limit and handbrake, on the real display of the scene.
#include "platform/os.h"
#include "platform/tween.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"
#include "run_fixture.h"

using namespace ov;
using ov::testing::RunFixture;

namespace {

class ControlsTest : public RunFixture {};

// The cycle is low beam, high beam, off, and the first press of a run gives the low beam. Five
// presses go once round and two steps on, which shows the wrap from Off back to LowBeam.
TEST_F(ControlsTest, FivePressesOfLightCycleTheIconsAndTheTrucksBeams) {
  startRun();
  PlayController& r = run();
  struct Step {
    const char* state;
    bool off, low, high;
  };
  const Step steps[] = {{"LowBeam", false, true, false},
                        {"HighBeam", false, false, true},
                        {"Off", true, false, false},
                        {"LowBeam", false, true, false},
                        {"HighBeam", false, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    r.OnBtnClick("Light");
    EXPECT_EQ(r.LightState, s.state);
    EXPECT_EQ(r.LightOff->activeSelf(), s.off);
    EXPECT_EQ(r.LightLowBeam->activeSelf(), s.low);
    EXPECT_EQ(r.LightHighBeam->activeSelf(), s.high);
    EXPECT_EQ(truck().LowHeadLightHodler->activeSelf(), s.low);
    EXPECT_EQ(truck().HighHeadLightHodler->activeSelf(), s.high);
  }
}

TEST_F(ControlsTest, SevenPressesOfCameraComeBackToViewOneWithTheHint) {
  startRun();
  PlayController& r = run();
  auto& rig = *e().findObjectOfType<VehicleCamera>();
  TruckPlayer& player = *e().findObjectOfType<TruckPlayer>();
  struct View {
    const char* counter;
    CameraMode mode;
    SceneObject* anchor;  // where the wheel view sits, for views 3 to 7
  };
  // The run opens on view 1, so the first press gives 2/7. Views 3 to 7 share one wheel camera: a
  // press moves WheelCameraPosition to the local position of that view's anchor. The FPS and TPS
  // views have no anchor, and the check is skipped for them.
  const View views[] = {{"2/7", CameraMode::FPS, nullptr},
                        {"3/7", CameraMode::WHEEL, player.OldWheelcamPos.get()},
                        {"4/7", CameraMode::WHEEL, player.FrontCameraPosition.get()},
                        {"5/7", CameraMode::WHEEL, player.RightSideCameraPoition.get()},
                        {"6/7", CameraMode::WHEEL, player.LeftSideCameraPosition.get()},
                        {"7/7", CameraMode::WHEEL, player.TopCameraPosition.get()},
                        {"1/7", CameraMode::TPS, nullptr}};
  for (const View& v : views) {
    SCOPED_TRACE(v.counter);
    r.OnBtnClick("Camera");
    EXPECT_EQ(r.CameraNumberText->text, v.counter);
    EXPECT_EQ(rig.cameraMode, v.mode);
    if (v.anchor) {
      EXPECT_EQ(player.WheelCameraPosition->transform().localPosition(), v.anchor->transform().localPosition());
    }
  }
  EXPECT_EQ(r.CameraNumber, 1);
  EXPECT_TRUE(r.Camera360->activeSelf());
  EXPECT_EQ(r.Camera360->get<Image>()->color, Color(1, 1, 1, 1));
  h.seconds(3.2, 0.02f);  // the hint fades and goes
  EXPECT_FALSE(r.Camera360->activeSelf());
}

TEST_F(ControlsTest, TheHandbrakeSitsByTheLayoutTableForEverySideAndScheme) {
  struct Case {
    const char* side;
    const char* scheme;
    Vec2 anchor, position;
  };
  // The two sides mirror each other: Tilt on the right is 150 in from the right edge, and on the
  // left 150 in from the left edge. The other schemes shown sit 370 in from the opposite edge.
  const Case cases[] = {{"Right", "Tilt", {1, 0}, {-150, 25}},
                        {"Right", "Arrows", {0, 0}, {370, 25}},
                        {"Left", "Tilt", {0, 0}, {150, 25}},
                        {"Left", "Steering", {1, 0}, {-370, 25}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.side) + " " + c.scheme);
    // A table row needs a fresh engine, and gtest calls SetUp only once per test, so it is called
    // by hand. The side must be stored before startRun, as the run takes it from the preferences.
    h.restart();
    SetUp();
    e().prefs().setString(pref::kControlSide, c.side);
    startRun();
    PlayController& r = run();
    r.SetVehicleControl(c.scheme);
    EXPECT_EQ(r.Handbrake->anchorMin, c.anchor);
    EXPECT_EQ(r.Handbrake->anchorMax, c.anchor);
    EXPECT_EQ(r.Handbrake->anchoredPosition, c.position);
    EXPECT_EQ(e().prefs().getString(pref::kSteeringControl), c.scheme);
    // The button of the scheme in use is the one that can't be pressed, so interactable has to be
    // the opposite of "the scheme is Tilt".
    EXPECT_FALSE(r.TiltBtn->interactable == (std::string(c.scheme) == "Tilt"));
  }
}

TEST_F(ControlsTest, ControlSideArrowsWrapAndRightOpensOnTheRight) {
  e().prefs().setString(pref::kControlSide, "Right");
  startRun();
  PlayController& r = run();
  // 1 stands for Left and 2 for Right; a step past either end lands on the other.
  EXPECT_EQ(r.CurrentControlSide, 2);
  EXPECT_EQ(r.ControlSideText->text, "RIGHT");
  EXPECT_FALSE(r.ArrowsSidesHolder->findChild("Left")->activeSelf());
  EXPECT_EQ(r.Gas->anchoredPosition, Vec2(150, 25));
  r.ChangeControlSide(+1);  // right of Right wraps to Left
  EXPECT_EQ(r.CurrentControlSide, 1);
  EXPECT_EQ(e().prefs().getString(pref::kControlSide), "Left");
  EXPECT_EQ(r.ControlSideBg->findChild("Option (1)")->get<Image>()->color, Color(1, 0, 0, 1));
  r.ChangeControlSide(-1);  // and left of Left to Right
  EXPECT_EQ(r.CurrentControlSide, 2);
  EXPECT_EQ(r.ControlSideText->text, "RIGHT");
}

TEST_F(ControlsTest, HandbrakeRampsTheDragAndReleasesItToTheRestingValue) {
  startRun();
  PlayController& r = run();
  r.OnHandBrakeDown();  // standing still: no squeal, but the drag and the lamps
  // The resting drag is 0.05. The press adds 0.5 at once and the following frame another 0.5,
  // giving 0.55 and then 1.05; letting go returns straight to 0.05.
  EXPECT_FLOAT_EQ(truck().rigid->drag, 0.55f);
  EXPECT_FALSE(r.TruckBrakeAudioSource->isPlaying());
  EXPECT_TRUE(truck().BrakeLightHolder->activeSelf());
  h.frames(1, 0.02f);
  EXPECT_FLOAT_EQ(truck().rigid->drag, 1.05f);
  r.OnHandBrakeUp();
  EXPECT_FLOAT_EQ(truck().rigid->drag, 0.05f);
  EXPECT_FALSE(truck().BrakeLightHolder->activeSelf());
  EXPECT_EQ(r.TruckBrakeAudioSource->clip, r.HandBrakePressureClip);
}

TEST_F(ControlsTest, SpeedLimitMovesThreeKilometresPerPressWithinItsSteps) {
  startRun();
  PlayController& r = run();
  float top = truck().maxspeed;
  r.OnBtnClick("SpeedChangeHolder");
  EXPECT_TRUE(r.SpeedChangeHolder->activeSelf());
  EXPECT_EQ(r.TruckMaxSpeedText->text, std::to_string(int(top)) + "\nKm/h");
  // The presses give top - 3, top - 6, top - 9 and again top - 9. The press up then lands on top -
  // 6, so the refused press was not counted either.
  for (int i = 1; i <= 4; ++i) r.ChangeTruckSpeed(-1);
  EXPECT_FLOAT_EQ(truck().maxspeed, top - 9);  // three steps down, the fourth press stays
  r.ChangeTruckSpeed(+1);
  EXPECT_FLOAT_EQ(truck().maxspeed, top - 6);
  r.OnBtnClick("SpeedChangeHolder");
  EXPECT_FALSE(r.SpeedChangeHolder->activeSelf());
  EXPECT_EQ(r.SpeedIcon->color, Color(1, 1, 1, 1));
}

TEST_F(ControlsTest, IndicatorsSwitchOverAndOffAndTheMirrorsFollowTheTrucksOwn) {
  startRun();
  PlayController& r = run();
  r.OnBtnClick("LeftIndicator");
  // Pressing the other side switches straight over; pressing the side that is already on turns it
  // off.
  r.OnBtnClick("RightIndicator");
  EXPECT_EQ(truck().indicatorsOn, IndicatorsOn::Right);
  r.OnBtnClick("RightIndicator");
  EXPECT_EQ(truck().indicatorsOn, IndicatorsOn::Off);
  TruckPlayer& player = *e().findObjectOfType<TruckPlayer>();
  ASSERT_TRUE(player.SideMirrorLeft);
  r.OnBtnClick("SideMirrors");
  EXPECT_TRUE(r.SideMirrorLeft->activeSelf());
  EXPECT_TRUE(player.SideMirrorLeft->activeSelf());
  EXPECT_FALSE(player.SideMirrorRight->activeSelf());
  // The mirror is a real rear view: a camera on the truck looking back into the screen's image.
  Camera* view = player.SideMirrorLeft->get<Camera>();
  ASSERT_NE(view, nullptr);
  // Both ends must hold the same texture: the camera draws into it and the display's image shows
  // it.
  EXPECT_EQ(view->targetTexture, r.SideMirrorLeft->findChild("View")->get<Image>()->texture);
  // The dot product of two unit directions is -1 when they are opposite; below -0.9 the camera
  // looks back within about 26 degrees.
  EXPECT_LT(dot(view->transform().forward(), truck().transform().forward()), -0.9f);
  // The first press above chose Left, so these three finish the round: Right, Both, Off.
  for (const char* state : {"Right", "Both", "Off"}) {
    r.OnBtnClick("SideMirrors");
    EXPECT_EQ(r.SideMirrorState, state);
  }
  EXPECT_FALSE(player.SideMirrorLeft->activeSelf());
  EXPECT_FALSE(r.SideMirrorRight->activeSelf());
}

// With both mirrors on, their cameras take turns a frame each while a window
// draws them; headless nothing draws them, and they are left as they are.
TEST_F(ControlsTest, BothMirrorsTakeTurnsOnlyWhileAWindowDrawsThem) {
  startRun();
  PlayController& r = run();
  TruckPlayer& player = *e().firstEnabledOfType<TruckPlayer>();
  ASSERT_TRUE(player.SideMirrorLeft);
  while (r.SideMirrorState != "Both") r.OnBtnClick("SideMirrors");
  Camera& left = *player.SideMirrorLeft->get<Camera>();
  Camera& right = *player.SideMirrorRight->get<Camera>();
  auto views = [&] { return std::pair{left.enabled(), right.enabled()}; };
  // One frame first, so that the state held as the baseline is the one a headless frame leaves.
  h.frames(1);
  auto before = views();
  for (int i = 0; i < 4; ++i) {
    h.frames(1);
    EXPECT_EQ(views(), before) << "headless frame " << i;
  }
  e().app().drawing = true;
  h.frames(1);
  // Whose turn comes first is not fixed here: the test only notes it, then asks for exactly one
  // camera on and a change of turn after each frame, as in left, right, left, right.
  bool leftTurn = left.enabled();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(left.enabled(), right.enabled()) << "one view a frame";
    h.frames(1);
    EXPECT_NE(left.enabled(), leftTurn) << "the other one's turn";
    leftTurn = left.enabled();
  }
  e().app().drawing = false;
}

// The two feedback buttons of the pause panel leave for different places: the
// store page to rate the game, and the mail to ask for more jobs.
TEST_F(ControlsTest, FeedbackOpensTheStorePageAndAskingForMoreJobsTheMail) {
  startRun();
  auto& links = FeedbackMoreGamesGenericShareManager::Instance();
  // Set before the table below, where FeedbackLink() is called.
  links.FeedbackAndroidPackageName = "org.example.ostrevine";
  struct Case {
    const char* button;
    std::string opened;
  };
  const Case cases[] = {{"Feedback", links.FeedbackLink()}, {"requestmorejobitems", feedbackMailLink()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The recording of opened links is emptied before each press, so the comparison also shows
    // that the press opened one place and no more.
    auto& opened = os::service(e()).recording()->opened;
    opened.clear();
    run().OnBtnClick(c.button);
    EXPECT_EQ(opened, std::vector<std::string>{c.opened});
  }
}

}  // namespace
