#include <algorithm>
#include <cmath>

#include "truck_fixture.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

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

class TrailerTest : public TruckFixture {
 protected:
  // Two wheels, the left one 0.6 m above a pad (contact 0.3 m below the tyre),
  // the right one over nothing; after a frame the body is set free.
  Rig leftWheelOverAPad() {
    auto& pad = e().createObject("Pad");
    pad.transform().setPosition({-1, -0.5f, 0});
    pad.addWith<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 1, 0.5f}; });
    Rig rig = bareTrailer(e(), {{-1, 0, 0}, {1, 0, 0}}, 0.6f);
    h.frames(1, 0.02f);
    rig.script->rigid->isKinematic = false;
    return rig;
  }
};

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
  Rig rig = leftWheelOverAPad();
  auto& s = *rig.script;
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

// The angle between two rotations, in degrees.
float degreesBetween(Quat a, Quat b) {
  Quat d = a.inverse() * b;
  return 2 * std::acos(std::min(1.0f, std::fabs(d.w))) * 57.29578f;
}

TEST_F(TrailerTest, WheelModelsSitOnTheGroundOrHangAtFullTravel) {
  Rig rig = leftWheelOverAPad();
  auto& s = *rig.script;
  s.rigid->setVelocity({0, 0, 0.05f});  // moving, so the models are placed
  h.frames(1, 0.02f);
  ASSERT_TRUE(rig.wheels[0]->isGrounded());
  ASSERT_FALSE(rig.wheels[1]->isGrounded());
  // At dt x 50 = 1 the compression reaches its target in one frame:
  // grounded 1 - (0.6 - 0.3) / 0.5 = 0.4, the centre one radius above the pad;
  // airborne the suspension distance 0.5, so (0.5 - 1) x 0.5 below the collider.
  EXPECT_NEAR(s.trailerWheels[0].compression, 0.4f, 0.01f);
  EXPECT_NEAR(s.trailerWheels[1].compression, 0.5f, 1e-4f);
  Vec3 left = s.trailerWheels[0].wheelModel->transform().position();
  Vec3 right = s.trailerWheels[1].wheelModel->transform().position();
  Vec3 leftCollider = rig.wheels[0]->transform().position(), rightCollider = rig.wheels[1]->transform().position();
  EXPECT_NEAR(left.y, 0.3f, 0.01f);
  EXPECT_NEAR(right.y, rightCollider.y - 0.25f, 1e-3f);
  EXPECT_NEAR(left.x, leftCollider.x, 1e-3f);
  EXPECT_NEAR(right.z, rightCollider.z, 1e-3f);
}

TEST_F(TrailerTest, WheelModelsTurnWithTheTrailerThenSteerThenRollInThatOrder) {
  auto rig = bareTrailer(e(), {{-1, 0, 0}, {1, 0, 0}}, 50);
  Quat pose = Quat::euler(12, 35, 8);  // pitched, turned and rolled: no two of these commute
  rig.root->transform().setRotation(pose);
  rig.wheels[0]->steerAngle = 20;
  h.frames(1, 0.02f);
  auto& s = *rig.script;
  s.rigid->isKinematic = false;
  s.rigid->setVelocity({0, 0, 0.05f});
  h.frames(1, 0.02f);
  Quat world = rig.wheels[0]->transform().rotation();
  float spin = s.trailerWheels[0].wheelRotation;
  Quat expected = world * Quat::euler(spin, 20, world.z);
  Quat model = s.trailerWheels[0].wheelModel->transform().rotation();
  EXPECT_LT(degreesBetween(model, expected), 0.05f);
  EXPECT_GT(degreesBetween(model, Quat::euler(spin, 20, world.z) * world), 1.0f);  // the other order is far off
  // Hanging at full travel along the trailer's own (tilted) up, not the world's.
  Vec3 drop = s.trailerWheels[0].wheelModel->transform().position() - rig.wheels[0]->transform().position();
  Vec3 up = world * Vec3::up();
  EXPECT_NEAR(drop.x, -0.25f * up.x, 1e-3f);
  EXPECT_NEAR(drop.y, -0.25f * up.y, 1e-3f);
  EXPECT_NEAR(drop.z, -0.25f * up.z, 1e-3f);
}

// The shipped trailer has two pairs; wheels pair by index, left i with right i.
TEST_F(TrailerTest, TwoPairsEachPushTheirOwnGroundedWheel) {
  for (Vec3 at : {Vec3{-1, -0.5f, 0}, Vec3{1, -0.5f, -2}}) {  // under the front left and the rear right wheel
    auto& pad = e().createObject("Pad");
    pad.transform().setPosition(at);
    pad.addWith<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 1, 0.5f}; });
  }
  auto rig = bareTrailer(e(), {{-1, 0, 0}, {1, 0, 0}, {-1, 0, -2}, {1, 0, -2}}, 0.6f);
  h.frames(1, 0.02f);
  auto& s = *rig.script;
  ASSERT_EQ(s.leftWheelColliders.size(), 2u);
  s.rigid->isKinematic = false;
  VehicleController& stand = rig.root->addWith<VehicleController>([](VehicleController& c) { c.externalController = true; });
  h.frames(1, 0.02f);
  ASSERT_TRUE(rig.wheels[0]->isGrounded());
  ASSERT_TRUE(rig.wheels[3]->isGrounded());
  ASSERT_FALSE(rig.wheels[1]->isGrounded());
  ASSERT_FALSE(rig.wheels[2]->isGrounded());
  s.carController = stand;
  h.frames(1, 0.02f);
  // Front pair: F = (0.6 - 1) x 1000, +400 N up at the front left, twice. Rear
  // pair: F = (1 - 0.6) x 1000, +400 N up at the rear right, twice.
  EXPECT_NEAR(s.rigid->velocity().y, 4 * 400.0f / 100 * 0.02f, 0.01f);
  // Left and right pushes balance in roll; front and rear ones do not in pitch.
  EXPECT_NEAR(s.rigid->angularVelocity().z, 0, 0.005f);
  EXPECT_GT(s.rigid->angularVelocity().x, 0.01f);
}

}  // namespace
