#include "truck_fixture.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

class TrailerTest : public TruckFixture {};

// A bare trailer rig: a body with a joint, a COM marker and the given wheels,
// coupled to a stand-in controller so the physics-step work runs.
struct Rig {
  SceneObject* root;
  TrailerScriptUpdated* script;
  std::vector<WheelCollider*> wheels;
};

Rig bareTrailer(Engine& e, const std::vector<Vec3>& wheelAt, float mountHeight) {
  Rig rig;
  e.batch([&] {
    auto& root = e.createObject("Rig");
    root.transform().setPosition({0, mountHeight, 0});
    root.addWith<BoxCollider>([](BoxCollider& b) {
      b.size = {2, 0.2f, 4};
      b.center = {0, 1, 0};
    });
    root.addWith<Rigidbody>([](Rigidbody& r) {
      r.mass = 100;
      r.useGravity = false;
      r.angularDrag = 0;
    });
    root.add<ConfigurableJoint>();
    auto& com = e.createObject("COM", &root.transform());
    std::vector<TrailerScriptUpdated::TrailerWheel> tw;
    for (Vec3 p : wheelAt) {
      auto& w = e.createObject("Wheel", &root.transform());
      w.transform().setLocalPosition(p);
      auto& c = w.addWith<WheelCollider>([](WheelCollider& x) {
        x.radius = 0.3f;
        x.suspensionDistance = 0.5f;
        x.spring = 0;
        x.damper = 0;
      });
      rig.wheels.push_back(&c);
      TrailerScriptUpdated::TrailerWheel entry;
      entry.wheelCollider = c;
      entry.wheelModel = e.createObject("Model", &root.transform());
      tw.push_back(entry);
    }
    rig.script = &root.addWith<TrailerScriptUpdated>([&](TrailerScriptUpdated& s) {
      s.COM = com;
      s.trailerWheels = tw;
      s.antiRoll = 1000;
    });
    rig.root = &root;
  });
  return rig;
}

TEST_F(TrailerTest, WheelsSplitByTheirSideAndTheCentreLineCountsAsRight) {
  auto rig = bareTrailer(e(), {{-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {-1, 0, -2}}, 5);
  h.frames(1, 0.02f);
  auto& s = *rig.script;
  ASSERT_EQ(s.allWheelColliders.size(), 4u);
  ASSERT_EQ(s.leftWheelColliders.size(), 2u);
  ASSERT_EQ(s.rightWheelColliders.size(), 2u);
  EXPECT_EQ(s.rightWheelColliders[0].get(), rig.wheels[1]);  // x = 0
  EXPECT_EQ(s.rightWheelColliders[1].get(), rig.wheels[2]);
  EXPECT_EQ(s.leftWheelColliders[1].get(), rig.wheels[3]);
  EXPECT_TRUE(s.rigid->isKinematic);
  EXPECT_EQ(s.rigid->interpolation, RigidbodyInterpolation::Interpolate);
}

TEST_F(TrailerTest, OnlyTheGroundedWheelOfAPairGetsTheAntiRollForceTwice) {
  // The left wheel hangs 0.6 m above a pad; the right one over nothing.
  auto& pad = e().createObject("Pad");
  pad.transform().setPosition({-1, -0.5f, 0});
  pad.addWith<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 1, 0.5f}; });
  auto rig = bareTrailer(e(), {{-1, 0, 0}, {1, 0, 0}}, 0.6f);
  h.frames(1, 0.02f);
  auto& s = *rig.script;
  s.rigid->isKinematic = false;
  VehicleController& stand = rig.root->addWith<VehicleController>([](VehicleController& c) { c.externalController = true; });
  h.frames(1, 0.02f);  // the wheels find the ground
  ASSERT_TRUE(rig.wheels[0]->isGrounded());
  ASSERT_FALSE(rig.wheels[1]->isGrounded());
  ASSERT_EQ(s.rigid->velocity(), Vec3{});
  s.carController = stand;
  h.frames(1, 0.02f);
  // Travel of the left wheel (0.6 - 0.3) / 0.5 = 0.6; F = (0.6 - 1) * 1000; -F up at the left wheel, twice.
  float expected = 2 * 400.0f / 100 * 0.02f;
  EXPECT_NEAR(s.rigid->velocity().y, expected, 0.01f);
  EXPECT_LT(s.rigid->angularVelocity().z, -0.01f);  // lifted on the left: rolls right
}

TEST_F(TrailerTest, BothWheelsAirborneGiveNoForce) {
  auto rig = bareTrailer(e(), {{-1, 0, 0}, {1, 0, 0}}, 50);
  h.frames(1, 0.02f);
  auto& s = *rig.script;
  s.rigid->isKinematic = false;
  s.carController = rig.root->addWith<VehicleController>([](VehicleController& c) { c.externalController = true; });
  h.frames(3, 0.02f);
  EXPECT_EQ(s.rigid->velocity(), Vec3{});
}

TEST_F(TrailerTest, CentreOfMassFollowsTheMarker) {
  auto rig = bareTrailer(e(), {{-1, 0, 0}, {1, 0, 0}}, 5);
  h.frames(1, 0.02f);
  rig.script->COM->transform().setLocalPosition({0, 0.5f, -1});
  h.frames(1, 0.02f);
  EXPECT_NEAR(distance(rig.script->rigid->centerOfMass(), Vec3{0, 0.5f, -1}), 0, 1e-4f);
}

TEST_F(TrailerTest, ARestingTrailerLeavesItsWheelModelsAlone) {
  build(false, 62, true);
  startEngineNow();  // the truck's engine runs; the trailer stands
  auto& s = *trailer();
  Transform& model = s.trailerWheels[0].wheelModel->transform();
  model.setPosition({100, 100, 100});
  h.frames(10, 0.02f);
  EXPECT_TRUE(s.isSleeping);
  EXPECT_EQ(model.position(), (Vec3{100, 100, 100}));
  // Moving, the models follow the wheels again.
  s.rigid->isKinematic = false;
  s.rigid->setVelocity({0, 0, 1});
  h.frames(2, 0.02f);
  EXPECT_FALSE(s.isSleeping);
  EXPECT_LT(distance(model.position(), s.trailerWheels[0].wheelCollider->transform().position()), 1.0f);
}

TEST_F(TrailerTest, AMissingWheelModelIsReportedOnceAndStopsTheTrailerScript) {
  build(false, 62, true);
  auto& s = *trailer();
  s.trailerWheels[1].wheelModel.reset();
  s.rigid->isKinematic = false;
  s.rigid->setVelocity({0, 0, 1});
  h.frames(5, 0.02f);
  EXPECT_EQ(e().log().count("Trailer1 wheel of the Trailer1 is missing wheel model. This wheel is disabled"), 1u);
  EXPECT_FALSE(s.enabled());
}

}  // namespace
