// The handbrake held by a finger on the screen's button, by the Space key and
// by the controller button mapped to it: each ramps the drag, squeals, lights
// the brake lamps and sets the raw handbrake input, and letting go releases it
// all with the pressure sound.
#include "content/kit/kit.h"
#include "platform/input.h"
#include "run_fixture.h"

using namespace ov;
using ov::testing::RunFixture;

namespace {

enum class Way { Finger, SpaceKey, Gamepad };

class HandbrakeKeysTest : public RunFixture, public ::testing::WithParamInterface<Way> {
 protected:
  void hold(bool down) {
    Input& in = e().input();
    switch (GetParam()) {
      case Way::Finger: in.setPointer(run().Handbrake->screenRect().center(), down); break;
      case Way::SpaceKey: in.setKey("Space", down); break;
      case Way::Gamepad: in.setKey(gamepadKeyFor(GamepadButton::South), down); break;
    }
  }
  void step() { h.frames(1, 0.02f); }  // one physics step per frame
  // The truck's drag and brake lamps and the clip the brake sound plays.
  void expectBrake(float drag, bool lamps, const AudioClipPtr& sound) {
    PlayController& r = run();
    EXPECT_FLOAT_EQ(truck().rigid->drag, drag);
    EXPECT_EQ(truck().BrakeLightHolder->activeSelf(), lamps);
    EXPECT_EQ(r.TruckBrakeAudioSource->clip, sound);
    EXPECT_TRUE(r.TruckBrakeAudioSource->isPlaying());
  }
};

TEST_P(HandbrakeKeysTest, HoldingRampsTheDragWithTheSoundsAndLettingGoReleasesIt) {
  startRun();
  PlayController& r = run();
  TruckVehicleController& t = truck();
  t.rigid->setVelocity(t.transform().forward() * 5);
  step();
  ASSERT_GE(t.speed, 2.0f);

  hold(true);
  step();
  expectBrake(0.55f, true, r.HandBrakeClip);
  step();
  EXPECT_FLOAT_EQ(t.rigid->drag, 1.05f);
  EXPECT_FLOAT_EQ(t.handbrakeInput, 1.0f);  // the wheels read the controls a step later
  step();
  expectBrake(1.05f, true, r.HandBrakeClip);  // the ramp ends there while held

  hold(false);
  step();
  expectBrake(0.05f, false, r.HandBrakePressureClip);
  step();
  EXPECT_FLOAT_EQ(t.handbrakeInput, 0.0f);
}

std::string wayName(const ::testing::TestParamInfo<Way>& way) {
  switch (way.param) {
    case Way::Finger: return "Finger";
    case Way::SpaceKey: return "SpaceKey";
    case Way::Gamepad: return "Gamepad";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Ways, HandbrakeKeysTest, ::testing::Values(Way::Finger, Way::SpaceKey, Way::Gamepad), wayName);

class HandbrakeKeyTest : public RunFixture {};

TEST_F(HandbrakeKeyTest, SpaceWhilePausedLeavesTheHandbrakeAloneAsTheHiddenButtonDoes) {
  startRun();
  PlayController& r = run();
  r.OnBtnClick("OnPause");
  h.frames(2, 0.02f);
  e().input().setKey("Space", true);
  h.frames(2, 0.02f);
  EXPECT_FLOAT_EQ(truck().rigid->drag, 0.05f);
  EXPECT_FALSE(truck().BrakeLightHolder->activeSelf());
  EXPECT_FALSE(r.TruckBrakeAudioSource->isPlaying());
}

TEST_F(HandbrakeKeyTest, PausingWhileSpaceHoldsTheHandbrakeLetsItGo) {
  startRun();
  PlayController& r = run();
  e().input().setKey("Space", true);
  h.frames(2, 0.02f);
  ASSERT_FLOAT_EQ(truck().rigid->drag, 1.05f);
  r.OnBtnClick("OnPause");
  h.frames(1, 0.02f);
  EXPECT_FLOAT_EQ(truck().rigid->drag, 0.05f);
  EXPECT_FALSE(truck().BrakeLightHolder->activeSelf());
  // Letting go of the key later changes nothing more.
  e().input().setKey("Space", false);
  h.frames(1, 0.02f);
  EXPECT_FLOAT_EQ(truck().rigid->drag, 0.05f);
}

// Mud and water hold the truck back with a drag of 1 every step it stays in
// them; letting go of the handbrake there drops the drag for that moment only,
// and driving out gives the resting drag back. Other zones leave it alone.
class SlowZoneTest : public RunFixture {};

TEST_F(SlowZoneTest, MudAndWaterDragTheTruckAndOutlastTheHandbrake) {
  struct Case {
    const char* tag;
    bool slows;
  };
  for (const Case& c : {Case{"MudPatch", true}, Case{"water", true}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    h.restart();
    SetUp();
    startRun();
    content::triggerZone(e(), nullptr, std::string("Zone ") + c.tag, {40, 0, 0}, 0, {10, 4, 10}, c.tag);
    const float inside = c.slows ? 1.0f : 0.05f;
    moveTruck({40, 0.3f, 0});
    h.frames(2, 0.02f);
    EXPECT_FLOAT_EQ(truck().rigid->drag, inside);
    run().OnHandBrakeDown();
    h.frames(4, 0.02f);
    EXPECT_GE(truck().rigid->drag, 1.0f);
    run().OnHandBrakeUp();
    EXPECT_FLOAT_EQ(truck().rigid->drag, 0.05f);
    h.frames(2, 0.02f);
    EXPECT_FLOAT_EQ(truck().rigid->drag, inside) << "the zone wins over the released handbrake";
    moveTruck({-40, 0.3f, 0});
    h.frames(2, 0.02f);
    EXPECT_FLOAT_EQ(truck().rigid->drag, 0.05f);
  }
}

}  // namespace
