// How each truck of the fleet drives, against the bands in docs/systems.md ("How the trucks drive"): 0 to
// 50 km/h empty and with the heaviest load, top speed on a flat road and on
// grass with that load, and the stopping distance from 50 km/h. Headless, on
// the fixture's flat ground; "grass" is the fleet table's grass under every wheel.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "content/assets/cargo_models.h"
#include "content/tables/tables.h"
#include "truck_fixture.h"
#include "world/JobDetail.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

// The heaviest load any trailer carries, in kg (the bodies of its cargo model).
float heaviestLoad(Engine& e) {
  float heaviest = 0;
  for (const content::TrailerEntry& trailer : content::trailerTable())
    for (const std::string& kind : trailer.cargoKinds) {
      SceneObject& model = content::buildCargoModel(e, *JobDetail::cargoItemNamed(kind));
      float mass = 0;
      for (Rigidbody* body : model.getAllInChildren<Rigidbody>(true)) mass += body->mass;
      heaviest = std::max(heaviest, mass);
      e.destroy(model);
    }
  return heaviest;
}

struct Figures {
  float to50 = 0;                   // seconds from standing
  float roadTop = 0, grassTop = 0;  // km/h
  float stop = 0;                   // metres from 50 km/h
};

class HandlingTest : public TruckFixture, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr float kStep = 0.1f;  // frames of five physics steps

  void couple(float load) {
    TrailerScriptUpdated* t = trailer();
    ASSERT_NE(t, nullptr);
    t->rigid->mass += load;
    t->AttachTrailer(*truck);
    h.seconds(1.0, kStep);
    ASSERT_TRUE(t->IsTrailerAttached);
  }

  // Full gas from standing; seconds until 50 km/h (or the limit, failing).
  float secondsTo50(float limit = 90) {
    truck->gasInput = 1;
    float t = 0;
    while (truck->speed < 50 && t < limit) {
      h.seconds(kStep, kStep);
      t += kStep;
    }
    return t;
  }

  // Full gas until the speed settles (gains under 0.3 km/h in 5 s).
  float topSpeed(float limit = 240) {
    truck->gasInput = 1;
    float last = -1, t = 0;
    while (t < limit) {
      h.seconds(5, kStep);
      t += 5;
      if (truck->speed - last < 0.3f) break;
      last = truck->speed;
    }
    return truck->speed;
  }

  // From 50 km/h: gas off, full brake; metres until standing.
  float stoppingDistance() {
    secondsTo50();
    truck->gasInput = 0;
    truck->brakeInput = 1;
    Vec3 from = truck->transform().position();
    for (int i = 0; i < 600 && truck->speed > 0.5f; ++i) h.seconds(0.02, 0.02f);
    truck->brakeInput = 0;
    return distance(truck->transform().position(), from);
  }

  // Brakes to a stand and lets go, ready for the next figure.
  void standStill() {
    truck->gasInput = 0;
    truck->brakeInput = 1;
    for (int i = 0; i < 600 && truck->speed > 0.2f; ++i) h.seconds(kStep, kStep);
    truck->brakeInput = 0;
  }

  void grassEverywhere() {
    const content::SurfaceEntry& grass = content::surfaceEntry("grass");
    PhysicsSystem::of(e()).setSurfaceResolver([grass](Vec3, const Collider*) {
      return WheelSurface{grass.name, grass.grip, grass.rollingResistance, grass.speedResistance};
    });
  }

  // The four figures, in an order that leaves the flat road under the truck to the last.
  Figures measure() {
    Figures f;
    f.to50 = secondsTo50();
    f.roadTop = topSpeed();
    standStill();
    f.stop = stoppingDistance();
    standStill();
    grassEverywhere();
    f.grassTop = topSpeed();
    return f;
  }

  void go(bool withTrailer, float load) {
    truckNumber = GetParam();
    GameController::TruckMaxSpeed = content::truckEntry(truckNumber).TruckSpeed;
    build(false, 62, withTrailer);
    if (withTrailer) couple(load);
    startEngineNow();
    h.seconds(2.0, kStep);
  }
};

TEST_P(HandlingTest, EmptyTruckPullsAndStopsLikeATruck) {
  go(false, 0);
  const float garageSpeed = content::truckEntry(GetParam()).TruckSpeed;
  Figures f = measure();
  std::printf("truck %d empty: 0-50 %.1f s, road top %.1f km/h, grass top %.1f km/h, stop from 50 %.1f m\n", GetParam(),
              f.to50, f.roadTop, f.grassTop, f.stop);
  EXPECT_GE(f.to50, GetParam() == 1 ? 8.0f : 5.5f) << "truck " << GetParam();
  EXPECT_LE(f.to50, 12.0f) << "truck " << GetParam();
  EXPECT_GE(f.roadTop, 0.85f * garageSpeed) << "truck " << GetParam() << " nearly reaches its garage top speed";
  EXPECT_LE(f.roadTop, garageSpeed + 1) << "truck " << GetParam() << " passes its garage top speed";
  EXPECT_LE(f.grassTop, f.roadTop) << "truck " << GetParam();
  EXPECT_GE(f.stop, 10.0f) << "truck " << GetParam();
  EXPECT_LE(f.stop, 25.0f) << "truck " << GetParam();
}

TEST_P(HandlingTest, HeaviestLoadPullsSlowerStopsLongerAndBogsDownOnGrass) {
  float load = heaviestLoad(e());
  go(true, load);
  Figures f = measure();
  std::printf("truck %d with %.0f kg of cargo: 0-50 %.1f s, road top %.1f km/h, grass top %.1f km/h, stop from 50 %.1f m\n",
              GetParam(), load, f.to50, f.roadTop, f.grassTop, f.stop);
  EXPECT_GE(f.to50, 10.0f) << "truck " << GetParam();
  EXPECT_LE(f.to50, 50.0f) << "truck " << GetParam();
  EXPECT_GE(f.roadTop, 65.0f) << "truck " << GetParam();
  EXPECT_LE(f.grassTop, 0.6f * f.roadTop) << "truck " << GetParam();
  EXPECT_GE(f.grassTop, 10.0f) << "truck " << GetParam() << " cannot leave the road at all";
  EXPECT_GE(f.stop, 30.0f) << "truck " << GetParam();
  EXPECT_LE(f.stop, 60.0f) << "truck " << GetParam();
}

// On a slope of 1 in 10 an unbraked truck rolls away; either brake holds it.
TEST_F(TruckFixture, OnASlopeTheTruckRollsOnlyWithTheBrakesReleased) {
  build();
  SceneObject* ground = e().find("Ground");
  ASSERT_NE(ground, nullptr);
  ground->transform().setRotation(Quat::euler(-5.7f, 0, 0));  // +z climbs
  struct Case {
    const char* what;
    float brake, handbrake;
    bool rolls;
  };
  const Case cases[] = {{"brakes released", 0, 0, true}, {"foot brake", 1, 0, false}, {"handbrake", 0, 1, false}};
  for (const Case& c : cases) {
    truck->rigid->setVelocity({});
    truck->rigid->setAngularVelocity({});
    truck->transform().setPosition({0, 1.5f, 0});
    truck->transform().setRotation(Quat::euler(-5.7f, 0, 0));
    truck->brakeInput = 1;
    h.seconds(2, 0.02f);  // set down, held
    truck->brakeInput = c.brake;
    truck->handbrakeInput = c.handbrake;
    Vec3 from = truck->transform().position();
    h.seconds(5, 0.1f);
    float moved = distance(truck->transform().position(), from);
    if (c.rolls) EXPECT_GT(moved, 3.0f) << c.what;
    else EXPECT_LT(moved, 0.1f) << c.what;
  }
}

// Pulling away at full gas the engine's pitch rises with the revs, and each
// shift up is heard: the revs and the pitch drop while the gear changes, and
// the engine is quieter off the throttle.
TEST_F(TruckFixture, EngineSoundFollowsTheRevsAndEveryShiftIsHeard) {
  build();
  startEngineNow();
  h.seconds(1, 0.02f);
  AudioSource& sound = *truck->engineSound;
  const float idlePitch = sound.pitch;
  truck->gasInput = 1;
  int shifts = 0;
  float before = 0, loudest = 0, quietestInShift = 1e9f, lowestInShift = 1e9f;
  bool inShift = false;
  for (int i = 0; i < 1000 && shifts < 3; ++i) {
    h.frames(1, 0.02f);
    if (!truck->changingGear) {
      if (inShift) {
        ++shifts;
        EXPECT_LT(lowestInShift, before - 0.05f) << "shift " << shifts << ": the pitch does not drop";
        EXPECT_LT(quietestInShift, loudest) << "shift " << shifts;
      }
      inShift = false;
      before = sound.pitch;
      loudest = sound.volume;
      lowestInShift = quietestInShift = 1e9f;
    } else {
      inShift = true;
      lowestInShift = std::min(lowestInShift, sound.pitch);
      quietestInShift = std::min(quietestInShift, sound.volume);
    }
    float revs = (truck->engineRPM - truck->minEngineRPM) / (truck->maxEngineRPM - truck->minEngineRPM);
    ASSERT_NEAR(sound.pitch, truck->minEngineSoundPitch + (truck->maxEngineSoundPitch - truck->minEngineSoundPitch) *
                                                             std::clamp(revs, 0.0f, 1.0f), 1e-4f);
  }
  EXPECT_EQ(shifts, 3);
  EXPECT_GT(before, idlePitch);
}

// A lane change at 80 km/h with the keys (full steering one way, then the
// other) keeps the truck and its loaded trailer upright and in line.
TEST_F(TruckFixture, ALaneChangeAtEightyKeepsTruckAndTrailerUprightAndInLine) {
  truckNumber = 4;
  GameController::TruckMaxSpeed = 80;
  build(false, 62, true);
  TrailerScriptUpdated& t = *trailer();
  t.rigid->mass += 4000;  // a middling load
  t.AttachTrailer(*truck);
  h.seconds(1, 0.1f);
  startEngineNow();
  truck->gasInput = 1;
  for (int i = 0; i < 900 && truck->speed < 79; ++i) h.seconds(0.1, 0.1f);
  ASSERT_GE(truck->speed, 79.0f);
  float lowestUp = 1, lowestTrailerUp = 1, widestHitch = 0, hardestSide = 0;
  const float x0 = truck->transform().position().x;
  for (float steer : {1.0f, -1.0f, 0.0f, 0.0f}) {
    truck->steerInput = steer;
    for (int i = 0; i < 40; ++i) {
      h.frames(1, 0.02f);
      lowestUp = std::min(lowestUp, truck->transform().up().y);
      lowestTrailerUp = std::min(lowestTrailerUp, t.transform().up().y);
      float hitch = std::acos(std::clamp(dot(truck->transform().forward(), t.transform().forward()), -1.0f, 1.0f));
      widestHitch = std::max(widestHitch, hitch * 57.3f);
      hardestSide = std::max(hardestSide, std::fabs(truck->rigid->angularVelocity().y) * truck->speed / 3.6f);
    }
  }
  std::printf("lane change at 80: moved over %.1f m, truck up %.3f, trailer up %.3f, hitch %.1f degrees, side %.1f m/s2\n",
              truck->transform().position().x - x0, lowestUp, lowestTrailerUp, widestHitch, hardestSide);
  EXPECT_GT(std::fabs(truck->transform().position().x - x0), 1.5f) << "it changed lanes";
  EXPECT_GT(lowestUp, 0.97f);
  EXPECT_GT(lowestTrailerUp, 0.97f);
  EXPECT_LT(widestHitch, 6.0f);
  EXPECT_LT(hardestSide, 6.5f) << "m/s2: full keys at 80 km/h must not throw a loaded rig sideways";
  EXPECT_TRUE(t.IsTrailerAttached);
}


// Whether a point lies inside one of a body's solid boxes.
bool insideBoxesOf(SceneObject& body, Vec3 p) {
  for (BoxCollider* box : body.getAllInChildren<BoxCollider>()) {
    if (box->isTrigger) continue;
    Vec3 local = box->transform().inverseTransformPoint(p) - box->center;
    Vec3 half = box->size * 0.5f;
    if (std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z) return true;
  }
  return false;
}

// Round a bend with the trailer coupled, the chase view swings behind late
// (it lags the truck's heading) and never enters the truck or the trailer.
TEST_F(TruckFixture, TheChaseViewLagsInTurnsAndStaysOutOfTheRig) {
  build(false, 62, true);
  TrailerScriptUpdated& t = *trailer();
  t.AttachTrailer(*truck);
  h.seconds(1, 0.02f);
  auto& camera = *e().findObjectOfType<VehicleCamera>();
  startEngineNow();
  truck->gasInput = 0.6f;
  h.seconds(8, 0.02f);
  truck->steerInput = 1;
  float widestLag = 0;
  int inside = 0;
  for (int i = 0; i < 500; ++i) {
    h.frames(1, 0.02f);
    Vec3 view = camera.transform().position();
    if (insideBoxesOf(truck->object(), view) || insideBoxesOf(t.object(), view)) ++inside;
    Vec3 a = camera.transform().forward(), b = truck->transform().forward();
    float lag = std::acos(std::clamp((a.x * b.x + a.z * b.z) / std::sqrt((a.x * a.x + a.z * a.z) * (b.x * b.x + b.z * b.z)),
                                     -1.0f, 1.0f)) * 57.3f;
    widestLag = std::max(widestLag, lag);
  }
  std::printf("chase view round a bend: lags the truck by up to %.0f degrees\n", widestLag);
  EXPECT_EQ(inside, 0) << "frames with the view inside the truck or the trailer";
  EXPECT_GT(widestLag, 5.0f) << "the view swings round with the truck at once";
  EXPECT_LT(widestLag, 60.0f) << "the view loses the truck";
}

INSTANTIATE_TEST_SUITE_P(Fleet, HandlingTest, ::testing::ValuesIn(ov::testing::fleetNumbers()));

}  // namespace
