/*
 * Checks how a trailer couples to the truck, follows it and comes off again. Several tests back
 * the truck up until attachedTrailer is set, while others call the attach methods directly.
 * Coupling happens in two stages: the joint, parent and layer change at once, but the truck stays
 * kinematic for about half a second, and only then do the route and finish zone appear. Tests that
 * drive on therefore let a second pass first, and those about the settling act before it ends. The
 * destination and trailer number are static members of GameController, set by the tests that
 * depend on them.
 */
#include "presentation/AudioController.h"
#include "truck_fixture.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

class CouplingTest : public TruckFixture {
 protected:
  // Backs the truck slowly until the trailer couples; false if it never does.
  bool backIntoTheTrailer() {
    startEngineNow();
    // Direction and permission are set directly, so the truck is in reverse at once without going
    // through the controls.
    truck->direction = -1;
    truck->canGoReverseNow = true;
    truck->brakeInput = 0.3f;  // the pedals are swapped in reverse
    // Gives up after 1500 frames of 0.02 s, which is 30 simulated seconds. It stops on the very
    // frame that couples, so callers see the state before the settling has run.
    for (int i = 0; i < 1500 && !truck->attachedTrailer; ++i) h.frames(1, 0.02f);
    truck->brakeInput = 0;
    return static_cast<bool>(truck->attachedTrailer);
  }
};

TEST_F(CouplingTest, BackingTheAnchorIntoTheMarkerCouplesTheTrailer) {
  // The third argument asks for a trailer; without it there is nothing to back into.
  build(false, 62, true);
  TrailerScriptUpdated& t = *trailer();
  ConfigurableJoint& joint = *t.joint;
  // An uncoupled trailer is kinematic, so the physics does not move it while it waits.
  EXPECT_TRUE(t.rigid->isKinematic);
  EXPECT_FALSE(joint.connectedBody);
  EXPECT_EQ(joint.xMotion, ConfigurableJointMotion::Free);  // uncoupled: all Free
  EXPECT_EQ(joint.angularZMotion, ConfigurableJointMotion::Free);
  EXPECT_TRUE(joint.configuredInWorldSpace);

  // Fatal, since everything below reads the state a coupling leaves behind.
  ASSERT_TRUE(backIntoTheTrailer());
  AudioSource& sfx = *AudioController::Instance().SFX_AudioSource;
  EXPECT_EQ(sfx.clip, AudioController::Instance().TrailerAttachClip);
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(joint.connectedBody.get(), truck->rigid.get());
  // Locking the three linear motions holds the trailer to the hitch point. Of the turning axes
  // only Y is Free, which lets the trailer swing round behind the truck, while X and Z are kept
  // within limits.
  EXPECT_EQ(joint.xMotion, ConfigurableJointMotion::Locked);
  EXPECT_EQ(joint.yMotion, ConfigurableJointMotion::Locked);
  EXPECT_EQ(joint.zMotion, ConfigurableJointMotion::Locked);
  EXPECT_EQ(joint.angularXMotion, ConfigurableJointMotion::Limited);
  EXPECT_EQ(joint.angularYMotion, ConfigurableJointMotion::Free);
  EXPECT_EQ(joint.angularZMotion, ConfigurableJointMotion::Limited);
  EXPECT_EQ(t.carController.get(), truck);
  EXPECT_EQ(t.antiRoll, truck->antiRollRearHorizontal);
  EXPECT_EQ(t.transform().parent(), &truck->transform());
  EXPECT_EQ(t.object().layer(), PhysicsSystem::of(e()).requireLayer("Vehicles"));
  // A wheel is checked as well, because the new layer has to reach the trailer's children and not
  // just its root.
  EXPECT_EQ(t.transform().find("Wheel Left 1")->object().layer(), t.object().layer());
  EXPECT_FALSE(t.rigid->isKinematic);
  EXPECT_TRUE(truck->rigid->isKinematic);  // frozen while the coupling settles
  EXPECT_FALSE(t.transform().find("PointerArrowAndLines")->object().activeSelf());

  h.frames(1, 0.02f);  // the markers go at the end of the coupling frame
  EXPECT_EQ(e().findIncludingInactive("Vehicle (1)/Anchor"), nullptr);
  EXPECT_EQ(t.transform().find("TrailerAttach"), nullptr);

  // Together with the frame above this makes 0.42 s, still inside the half second of settling, so
  // the truck must be frozen and the route absent. The 0.12 s further down brings it to 0.54 s,
  // just past the end.
  h.seconds(0.4, 0.02f);
  EXPECT_TRUE(truck->rigid->isKinematic);
  EXPECT_TRUE(t.IsTrailerAttached);  // the step reads it from the joint already
  EXPECT_EQ(e().find("Route A To B"), nullptr);
  h.seconds(0.12, 0.02f);
  EXPECT_FALSE(truck->rigid->isKinematic);
  auto* camera = e().findObjectOfType<VehicleCamera>();
  EXPECT_FLOAT_EQ(camera->TPSDistance, 18);  // the first truck's settings for trailer 1
  EXPECT_FLOAT_EQ(camera->TPSHeight, 5);
  SceneObject* route = e().find("Route A To B");
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(route->transform().child(0)->object().activeSelf());
  EXPECT_TRUE(screen->FinishPoints->activeSelf());
  EXPECT_TRUE(screen->FinishPoints->transform().find("B")->object().activeSelf());
}

// The route and the finish zone of a coupled trailer are the display's, in
// the yard as in the run: a piece the scene lacks is an error, not a skip.
TEST_F(CouplingTest, ARouteOrFinishZoneTheSceneLacksIsAnError) {
  // No trailer is built: the display's method is called directly, so the only things tested are
  // its lookups. C has no route at all, D has a route without a child, and E has a complete route
  // but no finish point, so each case gets one lookup further than the one before.
  build();
  e().registerResource("MiniMap/A/ToD", [](Engine& en) -> SceneObject& { return en.createObject("Route A To D"); });
  e().registerResource("MiniMap/A/ToE", [](Engine& en) -> SceneObject& {
    auto& route = en.createObject("Route A To E");
    en.createObject("Line", &route.transform()).setActive(false);
    return route;
  });
  struct Case {
    const char* destination;
    const char* error;
  };
  for (Case c : {Case{"C", "no resource 'MiniMap/A/ToC'"}, Case{"D", "the route 'MiniMap/A/ToD' has no child"},
                 Case{"E", "FinishPoints has no child 'E'"}}) {
    SCOPED_TRACE(c.destination);
    // The display picks the route and the finish point by this static value, so it has to be set
    // before the call.
    GameController::DestinationLocation = c.destination;
    try {
      screen->OnTrailerAttached();
      ADD_FAILURE() << "no error";
    } catch (const MissingReference& error) {
      // The whole text is compared, not a part of it, so the error must name exactly the missing
      // piece.
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
}

TEST_F(CouplingTest, TheCoupledTrailerFollowsThroughATurnWithoutTipping) {
  build(false, 62, true);
  ASSERT_TRUE(backIntoTheTrailer());
  // Longer than the half second of settling, so the truck is no longer frozen when the gas goes
  // on.
  h.seconds(1, 0.02f);
  TrailerScriptUpdated& t = *trailer();
  truck->direction = 1;
  truck->canGoReverseNow = false;
  truck->gasInput = 0.6f;
  h.frames(1, 0.02f);
  // A coupled trailer's wheels get the effective throttle as torque.
  for (auto& w : t.trailerWheels) EXPECT_FLOAT_EQ(w.wheelCollider->motorTorque, truck->throttleInput());
  // Builds up speed in a straight line before the steering is turned.
  h.seconds(4, 0.02f);
  truck->steerInput = 0.7f;
  float lowest = 1;
  // The two halves of the hitch, each in its own body's coordinates. Rotating them and adding the
  // body's position gives world points, which coincide while the joint holds, so their distance is
  // how far it has been pulled apart.
  Vec3 kingpin{0, 1.25f, 4.0f}, fifthWheel{0, 1.25f, -1.8f};
  float worstGap = 0;
  // Samples every 0.1 s for 6 seconds and keeps the worst values, so a short tilt or gap during
  // the turn is not missed by looking only at the end.
  for (int i = 0; i < 60; ++i) {
    h.seconds(0.1, 0.02f);
    lowest = std::min(lowest, t.transform().up().y);
    worstGap = std::max(worstGap, distance(t.rigid->position() + t.rigid->rotation() * kingpin,
                                           truck->rigid->position() + truck->rigid->rotation() * fifthWheel));
  }
  // Guards the checks below: a rig that hardly moved would pass the tipping and gap limits without
  // proving anything.
  EXPECT_GT(truck->speed, 15.0f);
  // The up vector's y is the cosine of the tilt, so 0.95 allows about 18 degrees.
  EXPECT_GT(lowest, 0.95f);
  EXPECT_LT(worstGap, 0.15f);
  // The trailer swung round with the truck.
  EXPECT_GT(dot(t.transform().forward(), truck->transform().forward()), 0.7f);
  // A z under 0.9 puts the trailer's heading more than about 25 degrees off the z axis, so it has
  // really turned.
  EXPECT_LT(t.transform().forward().z, 0.9f);
}

TEST_F(CouplingTest, ThrottleOfPointSixGivesEachTrailerWheelPointSix) {
  build(false, 62, true);
  ASSERT_TRUE(backIntoTheTrailer());
  h.seconds(1, 0.02f);
  // Going forward again makes the gas pedal the throttle; in reverse it would brake.
  truck->direction = 1;
  truck->gasInput = 0.6f;
  h.frames(1, 0.02f);
  // Fatal, because the wheel torques are compared with 0.6 and mean nothing if the throttle itself
  // differs.
  ASSERT_FLOAT_EQ(truck->throttleInput(), 0.6f);
  for (auto& w : trailer()->trailerWheels) EXPECT_FLOAT_EQ(w.wheelCollider->motorTorque, 0.6f);
  // Uncoupled, the wheels get nothing more.
  trailer()->DetachTrailer();
  // Checked without running a frame, so the detach has to release the joint at once.
  EXPECT_FALSE(trailer()->joint->connectedBody);
  EXPECT_EQ(trailer()->joint->yMotion, ConfigurableJointMotion::Free);
}

TEST_F(CouplingTest, DetachKeyPassesDetachTrailerOn) {
  build(false, 62, true);
  ASSERT_TRUE(backIntoTheTrailer());
  h.seconds(1, 0.02f);
  truck->externalController = false;  // reads the keyboard as the player's vehicle
  // Held for just one frame and then released, like a single key press.
  e().input().setKey("T", true);
  h.frames(1, 0.02f);
  e().input().setKey("T", false);
  // The link is stored on both sides and in the joint, and all three must be cleared, or truck and
  // trailer would disagree about being coupled.
  EXPECT_FALSE(truck->attachedTrailer);
  EXPECT_FALSE(trailer()->carController);
  EXPECT_FALSE(trailer()->joint->connectedBody);
}

TEST_F(CouplingTest, ADetachDuringTheSettleStillUnfreezesTheTruck) {
  build(false, 62, true);
  ASSERT_TRUE(backIntoTheTrailer());
  // Makes sure the detach below really falls within the settling; otherwise the test would pass
  // without trying that case.
  ASSERT_TRUE(truck->rigid->isKinematic);
  trailer()->DetachTrailer();  // within the half second the coupling settles
  // Past the half second, counted from the coupling. If the release depended on the trailer still
  // being attached, the truck would stay frozen here.
  h.seconds(0.6, 0.02f);
  EXPECT_FALSE(truck->rigid->isKinematic);
}

TEST_F(CouplingTest, OtherCollidersEnteringTheMarkerAreIgnored) {
  build(false, 62, true);
  auto& ball = e().createObject("Ball");
  ball.transform().setPosition({0, 1.3f, -10});
  ball.add<SphereCollider>();
  // Without gravity the ball stays at its height instead of dropping away during the five frames.
  ball.addWith<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
  h.frames(5, 0.02f);
  EXPECT_FALSE(trailer()->joint->connectedBody);
  // Coupling removes this marker, so finding it still there shows that nothing coupled.
  EXPECT_NE(trailer()->transform().find("TrailerAttach"), nullptr);
}

TEST_F(CouplingTest, TheTrailerTakesTheCouplingPositionOfItsNumberAndTheTruckStops) {
  build(false, 62, true);
  TrailerScriptUpdated& t = *trailer();
  // Trailer numbers start at 1 and this list at 0, so trailer 2 takes positions[1].
  auto& positions = truck->get<TruckPlayer>()->TrailersPos;
  ASSERT_GE(positions.size(), 2u);
  // The shipped trucks may share a position between trailers; this one does not.
  Vec3 second = positions[0]->transform().localPosition() + Vec3{0, 0.3f, -1.5f};
  positions[1]->transform().setLocalPosition(second);
  Quat before = t.transform().rotation();
  // A speed other than 0, so that the stop checked below is a real change.
  truck->speed = 12;
  GameController::CurrentTrailer = 2;
  t.AttachTrailer(*truck);
  // The number is static and would carry over into later tests, so it is put back right after the
  // call that reads it.
  GameController::CurrentTrailer = 1;
  EXPECT_EQ(truck->speed, 0);
  // The trailer is now the truck's child, so its local position is the one to compare with the
  // coupling position.
  EXPECT_NEAR(distance(t.transform().localPosition(), second), 0, 1e-4f);
  EXPECT_LT(distance(t.transform().rotation() * Vec3::forward(), before * Vec3::forward()), 1e-4f);  // rotation kept
}

}  // namespace
