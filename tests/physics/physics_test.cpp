/*
 * Builds small scenes in the engine of a test harness, lets game time run by frames or seconds,
 * and checks what physics made of them: positions, velocities, contact events, ray hits and wheel
 * forces. The scene tests share one rhythm: create objects and colliders, advance the harness,
 * then read the transforms or a contact log filled by callbacks during the steps. Changes made
 * between two advances, such as a teleport, a released body or a freed joint, take effect in the
 * next steps. The wheel tests extend the same fixture with a four-wheeled cart. Many expected
 * values come from plain mechanics, so a tolerance covers the error of stepping and not a guess.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Records every contact its object hears about.
class ContactLog : public Component {
 public:
  // Events in the order they arrived, as "verb name", so a test can compare the whole history in
  // one go.
  std::vector<std::string> events;
  // Relative speed of the latest collision, 0 until there is one.
  float lastSpeed = 0;
  void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.object().name()); }
  // Stay repeats for as long as the contact lasts, so a run of equal stays is kept as one entry.
  // The log then does not depend on how many steps the overlap took. Stays of two objects that
  // alternate would still be logged one by one.
  void onTriggerStay(Collider& other) override {
    if (events.empty() || events.back() != "stay " + other.object().name())
      events.push_back("stay " + other.object().name());
  }
  void onTriggerExit(Collider& other) override { events.push_back("exit " + other.object().name()); }
  void onCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.object->name());
    lastSpeed = c.relativeSpeed();
  }
};

// Gives each test its own harness, and so its own engine and world, with helpers for the two most
// used objects.
class PhysicsTest : public ::testing::Test {
 protected:
  Harness h;
  Engine& e() { return h.engine(); }

  // The box is 1 m thick with its centre at y -0.5, so its top face lies at y 0 and the heights in
  // the tests can be read as heights above ground. A caller passing another thickness would shift
  // that face.
  SceneObject& ground(Vec3 size = {200, 1, 200}) {
    auto& g = e().createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addWith<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    return g;
  }
  // Leaves the box collider at its default size. The tests expect such a crate to rest with its
  // centre at y 0.5, so that size is a 1 m cube.
  SceneObject& crate(const std::string& name, Vec3 at, float mass = 10) {
    auto& o = e().createObject(name);
    o.transform().setPosition(at);
    o.add<BoxCollider>();
    o.addWith<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
    return o;
  }
};

// The fall takes about 0.96 s, so the crate lies on the ground for some two of the three seconds.
// The exact list comparison proves that this resting contact reports no second hit.
TEST_F(PhysicsTest, FallingBoxLandsOnGroundAndReportsTheImpactSpeedOnce) {
  ground();
  auto& box = crate("Box", {0, 5, 0});
  auto& log = box.add<ContactLog>();
  h.seconds(3);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  ASSERT_EQ(log.events, (std::vector<std::string>{"hit Ground"}));
  // Fell 4.5 m: about sqrt(2 g h) = 9.4 m/s at the impact.
  EXPECT_NEAR(log.lastSpeed, 9.4f, 0.6f);
}

// The ball covers about 12.5 m in 2.5 s, from x -5 to about 7.5, through a zone that spans x -1 to
// 1. It therefore has time to enter, stay and leave before the logs are read.
TEST_F(PhysicsTest, TriggerReportsEnterStayExitToBothSidesAndDoesNotBlock) {
  auto& zone = e().createObject("Zone");
  zone.transform().setPosition({0, 0, 0});
  zone.addWith<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.size = {2, 2, 2};
  });
  auto& zoneLog = zone.add<ContactLog>();
  auto& ball = e().createObject("Ball");
  ball.transform().setPosition({-5, 0, 0});
  ball.add<SphereCollider>();
  // Without gravity the ball keeps to the line through the middle of the zone.
  auto& rb = ball.addWith<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
  auto& ballLog = ball.add<ContactLog>();
  rb.setVelocity({5, 0, 0});
  h.seconds(2.5);
  // The single stay stands for many steps, since the log folds repeats together.
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
  EXPECT_EQ(ballLog.events, (std::vector<std::string>{"enter Zone", "stay Zone", "exit Zone"}));
  EXPECT_GT(ball.transform().position().x, 5.0f);  // passed straight through
}

// Switches its own trigger off at the first contact, as a one-shot zone does.
class OneShotZone : public Component {
 public:
  int entered = 0;
  void onTriggerEnter(Collider&) override {
    ++entered;
    // Runs inside the contact callback, so the collider goes off while the step's remaining
    // contacts are still waiting to be reported.
    get<BoxCollider>()->setEnabled(false);
  }
};

// The cart's box and its sphere both start within the 4 m zone, so one step finds two new
// contacts. The first callback disables the zone, and the second contact must then be dropped
// although it was already found.
TEST_F(PhysicsTest, AZoneSwitchedOffByItsFirstContactHearsNoSecondOneInTheSameStep) {
  auto& zone = e().createObject("Zone");
  zone.addWith<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.size = {4, 4, 4};
  });
  auto& oneShot = zone.add<OneShotZone>();
  auto& cart = crate("Cart", {0, 0, 0});  // two colliders of one body inside at once
  cart.get<Rigidbody>()->useGravity = false;
  // Centred 1 m above the cart, the sphere is still inside the zone, whose top is at y 2.
  cart.addWith<SphereCollider>([](SphereCollider& s) { s.center = {0, 1, 0}; });
  h.frames(5);
  EXPECT_EQ(oneShot.entered, 1);
}

// Collision rules are set per pair of layers. The ghost loses only its contact with layer 0, while
// the solid crate on layer 8 keeps the default and lands.
TEST_F(PhysicsTest, LayersThatDoNotCollidePassThrough) {
  auto& physics = PhysicsSystem::of(e());
  physics.defineLayer(8, "Vehicles");
  physics.defineLayer(9, "Ghosts");
  // The ground is given no layer of its own and counts as layer 0, so this pair is the one to
  // switch off.
  physics.setLayersCollide(physics.requireLayer("Ghosts"), 0, false);
  // The two lookups differ on an unknown name: one returns -1, the other throws.
  EXPECT_EQ(physics.layerNamed("Nope"), -1);
  EXPECT_THROW(physics.requireLayer("Nope"), std::runtime_error);
  ground();
  auto& ghost = crate("Ghost", {0, 2, 0});
  // The layer is set after the collider and body were added, and must still count.
  ghost.setLayer(9);
  auto& solid = crate("Solid", {3, 2, 0});
  solid.setLayer(8);
  h.seconds(1.5);
  // Free fall for 1.5 s is about 11 m, so a ghost that met no ground is far below y -2 by now.
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndReportTheChildObject) {
  ground();
  auto& cart = crate("Cart", {0, 3, 0});
  // The nose has a collider but no Rigidbody, so its shape becomes part of the cart's body.
  auto& nose = e().createObject("Nose", &cart.transform());
  nose.transform().setLocalPosition({0, 0, 1});
  nose.addWith<SphereCollider>([](SphereCollider& s) { s.radius = 0.3f; });
  auto& zone = e().createObject("Zone");
  zone.transform().setPosition({0, 0.3f, 1});
  zone.addWith<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.size = {0.5f, 0.5f, 0.5f};
  });
  auto& log = zone.add<ContactLog>();
  h.seconds(2);
  ASSERT_FALSE(log.events.empty());
  // The event names the object that carries the collider, not the one that carries the body.
  EXPECT_EQ(log.events.front(), "enter Nose");
  // The nose hangs off the body: the body rests on the box only, tilted forward onto the sphere.
  EXPECT_LT(cart.transform().position().y, 1.0f);
}

// Switches a body both ways after it was created. While kinematic it must hold its height exactly,
// without gravity building up a velocity that would break out on release.
TEST_F(PhysicsTest, KinematicBodyStaysPutUntilReleased) {
  ground();
  auto& box = crate("Box", {0, 3, 0});
  box.get<Rigidbody>()->isKinematic = true;
  h.seconds(1);
  EXPECT_FLOAT_EQ(box.transform().position().y, 3.0f);
  EXPECT_EQ(box.get<Rigidbody>()->velocity(), Vec3{});
  box.get<Rigidbody>()->isKinematic = false;
  // The remaining drop of 2.5 m takes about 0.7 s, which leaves time to settle.
  h.seconds(1.5);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

// Writing to the transform of a moving body must carry the body along instead of being overwritten
// by the next step.
TEST_F(PhysicsTest, MovingTheTransformTeleportsAndKeepsTheVelocity) {
  auto& box = crate("Box", {0, 0, 0});
  auto& rb = *box.get<Rigidbody>();
  rb.useGravity = false;
  rb.setVelocity({1, 0, 0});
  h.frames(3);
  box.transform().setPosition({100, 0, 0});
  h.seconds(1);
  // One second at 1 m/s from x 100 ends near 101. The accepted range, 100.95 to 101.15, leaves
  // room for a few steps of 0.02 m.
  EXPECT_NEAR(box.transform().position().x, 101.05f, 0.1f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-3f);
}

// Sees the body's pose from the step calls and from the frame calls.
class PoseProbe : public Component {
 public:
  // Largest distance seen between the transform and the body during a step. It must stay near 0
  // even with interpolation on, or step code would work from a smoothed, outdated pose.
  float worstStepGap = 0;
  // The x position at each frame, where the smoothed pose is expected.
  std::vector<float> frameX;
  void onPhysicsStep() override {
    auto* rb = get<Rigidbody>();
    worstStepGap = std::max(worstStepGap, distance(transform().position(), rb->position()));
  }
  void onFrame() override { frameX.push_back(transform().position().x); }
};

// Frames and steps run at different rates, so some frames have no step. Interpolation has to hide
// that from frame code without leaking into step code.
TEST_F(PhysicsTest, InterpolatedBodiesMoveSmoothlyInFramesAndExactlyInSteps) {
  auto& box = crate("Box", {0, 0, 0});
  auto& rb = *box.get<Rigidbody>();
  rb.useGravity = false;
  rb.interpolation = RigidbodyInterpolation::Interpolate;
  rb.setVelocity({6, 0, 0});
  auto& probe = box.add<PoseProbe>();
  h.frames(60);  // 60 frames a second over 50 steps a second
  EXPECT_LT(probe.worstStepGap, 1e-4f);
  // The first frames are left out, while the motion gets going. At 6 m/s a step is 0.12 m and a
  // frame 0.1 m, so without smoothing a frame with no step would show a move of 0 and fail the
  // 0.03 m tolerance.
  for (size_t i = 10; i < probe.frameX.size(); ++i) {
    float moved = probe.frameX[i] - probe.frameX[i - 1];
    EXPECT_NEAR(moved, 6.0f / 60, 0.03f) << i;  // never stands still for a frame
  }
}

// Compares the step count as well as the position, so the world must really stop stepping and not
// just step without moving.
TEST_F(PhysicsTest, TimeScaleZeroStopsTheWorld) {
  auto& box = crate("Box", {0, 10, 0});
  h.frames(5);
  float y = box.transform().position().y;
  long steps = PhysicsSystem::of(e()).stepCount();
  e().setTimeScale(0);
  h.seconds(1);
  // Exact equality on purpose: no drift at all is allowed while time stands still.
  EXPECT_EQ(box.transform().position().y, y);
  EXPECT_EQ(PhysicsSystem::of(e()).stepCount(), steps);
  e().setTimeScale(1);
  h.seconds(0.5);
  EXPECT_LT(box.transform().position().y, y);
}

// A force counts for one step and is then spent. On 2 kg, 100 N for 0.02 s gives 1 m/s; a force
// still active in a second step would give 2 m/s.
TEST_F(PhysicsTest, ForceAtAPositionPushesAndTurns) {
  auto& box = crate("Box", {0, 0, 0}, 2);
  auto& rb = *box.get<Rigidbody>();
  rb.useGravity = false;
  // Keeps drag from eating into the small spin checked below.
  rb.angularDrag = 0;
  rb.AddForceAtPosition({0, 0, 100}, {1, 0, 0});  // one step of 100 N at the right edge
  h.frames(2);
  EXPECT_NEAR(rb.velocity().z, 100.0f / 2 * 0.02f, 0.02f);
  // The torque is the arm (1, 0, 0) crossed with the force (0, 0, 100), which is (0, -100, 0), so
  // the turn about y is negative.
  EXPECT_LT(rb.angularVelocity().y, -0.1f);  // pushed forward on the right: turns left
}

// A single NaN in a body's state would spread to its position and from there to its contacts. Bad
// forces are dropped one by one, so the valid one given after them still works.
TEST_F(PhysicsTest, ForcesThatAreNotNumbersAreDroppedWithAWarning) {
  auto& box = crate("Box", {0, 0, 0});
  auto& rb = *box.get<Rigidbody>();
  rb.useGravity = false;
  rb.AddForce({std::nanf(""), 0, 0});
  // The force itself is finite here; the point it acts on is enough to have it refused.
  rb.AddForceAtPosition({0, 0, 1}, {INFINITY, 0, 0});
  rb.AddForce({0, 10, 0});
  h.frames(2);
  EXPECT_TRUE(h.logged("a force that is not a number on 'Box' was ignored"));
  // 10 N on 10 kg for one step of 0.02 s gives 0.02 m/s, from the valid force alone.
  EXPECT_NEAR(rb.velocity().y, 10.0f / 10 * 0.02f, 1e-4f);
  EXPECT_TRUE(std::isfinite(box.transform().position().x));
}

// Moving the centre of mass changes the point the body is tracked by. The transform must be worked
// out from the new offset, or the plank would jump by 1.5 m.
TEST_F(PhysicsTest, CentreOfMassMovesTheBalancePoint) {
  auto& plank = e().createObject("Plank");
  plank.addWith<BoxCollider>([](BoxCollider& b) { b.size = {4, 0.2f, 0.4f}; });
  auto& rb = plank.add<Rigidbody>();
  rb.useGravity = false;
  // Lets the body run first, so the change is made to one already in the world.
  h.frames(2);
  rb.setCenterOfMass({1.5f, 0, 0});
  h.frames(2);
  EXPECT_NEAR(rb.worldCenterOfMass().x, 1.5f, 1e-3f);
  EXPECT_NEAR(plank.transform().position().x, 0.0f, 1e-4f);  // the object itself does not jump
}

// The same ray is cast twice. The zone hangs at y 2 between the start at y 5 and the ground at y
// 0, so a distance of 5 shows that the ray went through it.
TEST_F(PhysicsTest, RaycastSkipsTriggersUnlessAsked) {
  ground();
  auto& zone = e().createObject("Zone");
  zone.transform().setPosition({0, 2, 0});
  zone.addWith<BoxCollider>([](BoxCollider& b) { b.isTrigger = true; });
  h.frames(2);
  RaycastHit hit;
  auto& physics = PhysicsSystem::of(e());
  ASSERT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->object().name(), "Ground");
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  // The last argument lets triggers count, and the zone is then the nearest hit.
  ASSERT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}, 10, hit, kAllLayers, true));
  EXPECT_EQ(hit.collider->object().name(), "Zone");
}

// A still collider is not synced each step; one whose own or whose parent's
// transform changed is, whichever moved, turned or grew.
TEST_F(PhysicsTest, StandaloneCollidersFollowTheirOwnAndTheirParentsChanges) {
  // The sign has no collider. It is there to be moved, turned and scaled, with the board as its
  // child.
  auto& sign = e().createObject("Sign");
  auto& board = e().createObject("Board", &sign.transform());
  board.transform().setLocalPosition({0, 2, 0});
  board.add<BoxCollider>();
  auto& physics = PhysicsSystem::of(e());
  // Looks straight down from y 10 to y -10 at the point's x and z, and accepts only the board.
  auto hitsAt = [&](Vec3 p) {
    RaycastHit hit;
    return physics.raycast({p.x, 10, p.z}, {0, -1, 0}, 20, hit) && hit.collider->object().name() == "Board";
  };
  // The cases build on each other: each change is applied to the pose the earlier ones left. The
  // board goes from x 0 to 5, back to 0, and then swings round the sign, which stays at x 5.
  struct Case {
    const char* what;
    std::function<void()> apply;
  } cases[] = {
      {"as placed", [] {}},
      {"still for a while", [&] { h.frames(30); }},
      {"the parent moved", [&] { sign.transform().setPosition({5, 0, 0}); }},
      {"the board moved under the parent", [&] { board.transform().setLocalPosition({-5, 2, 0}); }},
      {"the parent turned a quarter", [&] { sign.transform().setLocalEulerAngles({0, 90, 0}); }},
      {"the parent grew", [&] { sign.transform().setLocalScale({1, 1, 4}); }},
  };
  // A far-off spot with nothing there, so the first case can use the same check as the others.
  Vec3 was{100, 0, 100};
  for (auto& c : cases) {
    c.apply();
    h.frames(2);
    Vec3 at = board.transform().position();
    EXPECT_TRUE(hitsAt(at)) << c.what;
    // The old spot is tested only after a move of more than 2 m. After a shorter one, or none, the
    // board may rightly still cover it.
    if ((at - was).length() > 2) {
      EXPECT_FALSE(hitsAt(was)) << c.what << ": still where it was";
    }
    was = at;
  }
  // Four times as long along the parent's z, which now lies along the world's x.
  Vec3 along = sign.transform().forward() * 1.5f;
  // Four times the length reaches 2 m to either side, so points 1.5 m out are hit. With the old
  // half length of 0.5 m both would miss.
  EXPECT_TRUE(hitsAt(was + along) && hitsAt(was - along)) << "the grown board";
}

// Large shapes and short rays strain float precision, so the hit distance is checked and not just
// the hit.
TEST_F(PhysicsTest, ShortRaysMeetAWideGroundEverywhereAtTheExactDistance) {
  // A ground box kilometres across, met by rays as short as a wheel's, and a
  // turned box met on its sloping face.
  ground({4000, 1, 4000});
  auto& ramp = e().createObject("Ramp");
  ramp.transform().setPosition({3000, 0, 0});  // outside the ground
  ramp.transform().setRotation(Quat::euler(0, 0, 30));
  ramp.addWith<BoxCollider>([](BoxCollider& b) { b.size = {10, 2, 10}; });
  h.frames(2);
  auto& physics = PhysicsSystem::of(e());
  int misses = 0;
  // The 2000 starts run diagonally from (-900, -600) to about (959, 619), well inside the ground's
  // 2000 m half width.
  for (int i = 0; i < 2000; ++i) {
    Vec3 from{-900.0f + 0.93f * float(i), 0.66f, -600.0f + 0.61f * float(i)};
    RaycastHit hit;
    // A distance off by more than 1 mm counts as a miss too. Counting gives one number on failure
    // instead of thousands of messages.
    if (!physics.raycast(from, {0, -1, 0}, 0.8f, hit) || std::fabs(hit.distance - 0.66f) > 1e-3f) ++misses;
  }
  EXPECT_EQ(misses, 0);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({3000, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider->object().name(), "Ramp");
  // The upper face lies 1 m from the centre along its normal. Straight up, with a tilt of 30
  // degrees, that is 1 / cos 30 = 1.155 m, so the ray from y 5 travels 3.845 m.
  EXPECT_NEAR(hit.distance, 5 - 1 / std::cos(30 * kDegToRad), 1e-3f);
  EXPECT_NEAR(dot(hit.normal, ramp.transform().up()), 1.0f, 1e-4f);
  // From inside a box the ray meets it at once.
  ASSERT_TRUE(physics.raycast({0, -0.2f, 0}, {0, -1, 0}, 1, hit));
  // The ray starts at y -0.2, within the ground's y -1 to 0.
  EXPECT_EQ(hit.distance, 0.0f);
}

// Drops one crate on a flat height field and one on a flat mesh, placed far enough apart not to
// touch each other's surface.
TEST_F(PhysicsTest, HeightFieldAndMeshCarryBodies) {
  auto& terrain = e().createObject("Terrain");
  auto grid = std::make_shared<HeightGrid>();
  grid->columns = grid->rows = 11;
  // One height for each of the 11 x 11 grid points. They are used as they are: the size below has
  // 0 for y, yet the surface is expected at y 2.
  grid->heights.assign(121, 2.0f);
  terrain.addWith<HeightFieldCollider>([&](HeightFieldCollider& t) {
    t.grid = grid;
    t.size = {100, 0, 100};
  });
  auto& ramp = e().createObject("Ramp");
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-150, 0, -2}, {-140, 0, -2}, {-140, 0, 2}, {-150, 0, 2}};
  // Two triangles make the quad, both wound so that the cross product of their edges points up,
  // towards the falling crate.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  ramp.addWith<MeshCollider>([&](MeshCollider& m) { m.mesh = mesh; });
  auto& a = crate("A", {50, 6, 50});
  auto& b = crate("B", {-145, 3, 0});
  h.seconds(2);
  EXPECT_NEAR(a.transform().position().y, 2.5f, 0.06f);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.06f);
}

// The holder is kinematic and cannot be pulled down, so the crate hangs 2 m below it by the joint
// alone. There is no ground to catch it.
TEST_F(PhysicsTest, LockedJointHoldsTwoBodiesTogether) {
  auto& anchorBody = crate("Holder", {0, 5, 0}, 1);
  anchorBody.get<Rigidbody>()->isKinematic = true;
  auto& hanging = crate("Hanging", {0, 3, 0}, 5);
  auto& joint = hanging.add<ConfigurableJoint>();
  // The joint sits on the hanging crate and points at the holder. The gap at this moment is the
  // one it keeps.
  joint.connectedBody = anchorBody.get<Rigidbody>();
  joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
  h.seconds(1);
  EXPECT_NEAR(hanging.transform().position().y, 3.0f, 0.05f);
  // Letting every motion go drops it.
  joint.yMotion = ConfigurableJointMotion::Free;
  // The motions are changed on a live joint and must be picked up. One second of free fall is
  // about 4.9 m, which takes the crate from y 3 to about -1.9.
  joint.xMotion = joint.zMotion = ConfigurableJointMotion::Free;
  h.seconds(1);
  EXPECT_LT(hanging.transform().position().y, 0.0f);
}

// The limit is measured from the pose at the start: the crate may sink 0.5 m from y 3 and must
// then hang at 2.5.
TEST_F(PhysicsTest, LimitedJointStopsAtTheLimit) {
  auto& holder = crate("Holder", {0, 5, 0}, 1);
  holder.get<Rigidbody>()->isKinematic = true;
  auto& hanging = crate("Hanging", {0, 3, 0}, 5);
  auto& joint = hanging.addWith<ConfigurableJoint>([&](ConfigurableJoint& j) {
    j.connectedBody = holder.get<Rigidbody>();
    j.xMotion = j.zMotion = ConfigurableJointMotion::Locked;
    j.yMotion = ConfigurableJointMotion::Limited;
    j.linearLimit = 0.5f;
    // With the turning locked as well, the crate cannot swing, and its height depends on the limit
    // alone.
    j.angularXMotion = j.angularYMotion = j.angularZMotion = ConfigurableJointMotion::Locked;
  });
  (void)joint;
  h.seconds(1.5);
  EXPECT_NEAR(hanging.transform().position().y, 2.5f, 0.05f);
}

// Neither object has a Rigidbody. The 2D shapes are moved through their transforms, and overlaps
// are found from where they stand.
TEST_F(PhysicsTest, Overlapping2DShapesReportEnterOnce) {
  auto& area = e().createObject("Area");
  area.addWith<PolygonCollider2D>([](PolygonCollider2D& p) {
    p.isTrigger = true;
    p.points = {{0, 0}, {100, 0}, {100, 100}, {50, 20}, {0, 100}};  // concave notch at the top
  });
  auto& areaLog = area.add<ContactLog>();
  auto& marker = e().createObject("Marker");
  // The notch reaches down to y 20 at x 50, while the marker spans x 45 to 55 and y 55 to 65. A
  // test against the convex hull would wrongly report it as inside.
  marker.transform().setPosition({50, 60, 0});  // in the notch: outside
  marker.addWith<BoxCollider2D>([](BoxCollider2D& b) { b.size = {10, 10}; });
  h.frames(5);
  EXPECT_TRUE(areaLog.events.empty());
  marker.transform().setPosition({20, 10, 0});
  h.frames(5);
  ASSERT_FALSE(areaLog.events.empty());
  EXPECT_EQ(areaLog.events.front(), "enter Marker");
  // The marker stays inside for several frames, and enter must still come once.
  EXPECT_EQ(std::count(areaLog.events.begin(), areaLog.events.end(), "enter Marker"), 1);
  // Switched off before the marker leaves, so the area is no longer told of the exit.
  area.get<PolygonCollider2D>()->setEnabled(false);
  marker.transform().setPosition({500, 10, 0});
  h.frames(3);
  EXPECT_EQ(std::count(areaLog.events.begin(), areaLog.events.end(), "exit Marker"), 0);
}

// Calls the overlap function directly, without an engine, on the edge cases of shape against
// shape.
TEST(PolygonOverlap, Cases) {
  std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Shifts a copy, so the square itself is the same for every case.
  auto moved = [&](Vec2 d) {
    auto s = square;
    for (auto& p : s) p = p + d;
    return s;
  };
  EXPECT_TRUE(polygonsOverlap(square, moved({0.5f, 0.5f})));
  EXPECT_TRUE(polygonsOverlap(square, moved({1, 0})));  // touching edge
  EXPECT_FALSE(polygonsOverlap(square, moved({1.01f, 0})));
  std::vector<Vec2> big{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  // No edges cross when one shape holds the other, so this needs a test for a point inside, and it
  // must work with the arguments in either order.
  EXPECT_TRUE(polygonsOverlap(square, big));  // contained
  EXPECT_TRUE(polygonsOverlap(big, square));
  // Two points are refused even though the line between them runs right across the square.
  EXPECT_FALSE(polygonsOverlap(square, {{0, 0}, {1, 1}}));  // not a polygon
}

// --- wheels ------------------------------------------------------------------------

class WheelTest : public PhysicsTest {
 protected:
  // A 1000 kg cart on four wheels; suspension 0.3 m, radius 0.4 m.
  SceneObject& cart(Vec3 at) {
    auto& c = e().createObject("Cart");
    c.transform().setPosition(at);
    c.addWith<BoxCollider>([](BoxCollider& b) {
      b.size = {2, 0.5f, 4};
      // Raises the body to between 0.25 and 0.75 m above the wheel mounts, so it stays clear of
      // the ground when the springs give.
      b.center = {0, 0.5f, 0};
    });
    c.addWith<Rigidbody>([](Rigidbody& r) { r.mass = 1000; });
    // The order matters: front left, front right, then the rear pair. The steering test turns
    // wheels 0 and 1 and relies on these being the front ones.
    for (Vec3 p : {Vec3{-1, 0, 1.5f}, Vec3{1, 0, 1.5f}, Vec3{-1, 0, -1.5f}, Vec3{1, 0, -1.5f}}) {
      auto& w = e().createObject("Wheel", &c.transform());
      w.transform().setLocalPosition(p);
      w.addWith<WheelCollider>([](WheelCollider& wc) {
        wc.radius = 0.4f;
        wc.suspensionDistance = 0.3f;
        wc.spring = 60000;
        wc.damper = 6000;
        wc.forceAppPointDistance = 0.4f;
      });
    }
    return c;
  }
};

// Starts above the resting height and lets the springs settle, then compares with the height
// worked out by hand: 0.4 + 0.3 - 0.041 = 0.659 m.
TEST_F(WheelTest, RestsOnItsSpringsAtTheExpectedCompression) {
  ground();
  auto& c = cart({0, 1, 0});
  h.seconds(3);
  EXPECT_LT(c.get<Rigidbody>()->velocity().length(), 0.001f);  // settled, no jitter
  // Each spring carries a quarter of 1000 kg: 2452 N / 60000 N/m = 0.041 m.
  float expectedY = 0.4f + 0.3f - 9.81f * 250 / 60000;
  EXPECT_NEAR(c.transform().position().y, expectedY, 0.01f);
  for (auto* w : c.getAllInChildren<WheelCollider>()) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The reported force is the share of the weight the wheel carries, 250 kg x 9.81, within about
    // 2.5 percent.
    EXPECT_NEAR(hit.force, 2452, 60);
    EXPECT_EQ(hit.collider->object().name(), "Ground");
  }
}

// Puts two things between the wheels and the ground that must not carry them: a trigger and a part
// of the cart itself.
TEST_F(WheelTest, WheelsIgnoreTriggersAndTheirOwnRig) {
  ground();
  auto& zone = e().createObject("Zone");
  zone.transform().setPosition({0, 0.3f, 0});
  zone.addWith<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.size = {10, 0.5f, 10};
  });
  auto& c = cart({0, 1, 0});
  // Something of the rig's own right under a wheel: a child body.
  auto& cargo = e().createObject("Cargo", &c.transform());
  cargo.transform().setLocalPosition({-1, -0.3f, 1.5f});
  cargo.addWith<BoxCollider>([](BoxCollider& b) { b.size = {0.2f, 0.2f, 0.2f}; });
  // With a Rigidbody of its own the cargo is not part of the cart's body. It must be recognised as
  // the rig's through its parent.
  cargo.addWith<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
  h.seconds(2);
  for (auto* w : c.getAllInChildren<WheelCollider>()) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->object().name(), "Ground");
  }
}

// High above nothing and held still, so no ground contact can turn the wheels. Only wheel 0 gets
// torque, and wheel 1 must read exactly 0.
TEST_F(WheelTest, AirborneWheelsAreNotGroundedAndSpinUpWithTorque) {
  auto& c = cart({0, 50, 0});
  c.get<Rigidbody>()->isKinematic = true;
  auto wheels = c.getAllInChildren<WheelCollider>();
  wheels[0]->motorTorque = 50;
  h.frames(30);
  EXPECT_FALSE(wheels[0]->isGrounded());
  WheelHit hit;
  EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
  EXPECT_GT(wheels[0]->rpm(), 10.0f);
  EXPECT_EQ(wheels[1]->rpm(), 0.0f);
}

// Runs in three phases on one cart: settle, drive for three seconds, then brake for four.
TEST_F(WheelTest, MotorTorqueDrivesAndBrakesStop) {
  ground();
  // Radius plus suspension is 0.7 m, so the wheels start just at the ground and settle without a
  // bounce.
  auto& c = cart({0, 0.7f, 0});
  auto wheels = c.getAllInChildren<WheelCollider>();
  h.seconds(1);
  for (auto* w : wheels) w->motorTorque = 800;
  h.seconds(3);
  auto& rb = *c.get<Rigidbody>();
  float speed = rb.velocity().z;
  // 4 x 800 N·m / 0.4 m = 8000 N on 1000 kg: about 8 m/s² less rolling loss.
  EXPECT_GT(speed, 20.0f);
  EXPECT_NEAR(rb.velocity().x, 0.0f, 0.2f);
  // Rolling at 20 m/s on a 0.4 m wheel is about 477 rpm, so 400 shows that the wheels turn with
  // the road.
  EXPECT_GT(wheels[0]->rpm(), 400.0f);
  for (auto* w : wheels) {
    // The motor is cut first, or it would work against the brakes.
    w->motorTorque = 0;
    w->brakeTorque = 3000;
  }
  h.seconds(4);
  EXPECT_LT(rb.velocity().length(), 0.1f);
}

// A positive angle steers to the right, towards positive x.
TEST_F(WheelTest, SteeringTurnsTheCart) {
  ground();
  auto& c = cart({0, 0.7f, 0});
  auto wheels = c.getAllInChildren<WheelCollider>();
  h.seconds(1);
  for (auto* w : wheels) w->motorTorque = 300;
  wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
  h.seconds(4);
  EXPECT_GT(c.transform().position().x, 2.0f);  // turned right
  // An up.y of 0.95 allows a lean of about 18 degrees, so a cart that tips over in the turn fails.
  EXPECT_GT(c.transform().up().y, 0.95f);       // and stayed on its wheels
}

}  // namespace
