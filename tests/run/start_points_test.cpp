// At every starting point of every depot of the shipped world, in the real
// driving scene: the truck with its engine off and no input stands still, and
// from each of the seven camera views the first solid thing on the way to the
// truck is the truck (no view sits inside the truck, a building or a hill) and
// no view sits inside the truck's own bodywork.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

using namespace ov;

namespace {

class StartPointsTest : public ::testing::TestWithParam<std::string> {
 protected:
  ov::testing::Harness h;
  Engine& e() { return h.engine(); }
  PlayController* run = nullptr;
  VehicleController* truck = nullptr;

  void SetUp() override {
    content::registerContent(e());
    const content::TruckEntry& entry = content::fleetTable().front();
    const auto& locations = content::worldTable().locations;
    GameController::StartingLocation = GetParam();
    GameController::DestinationLocation = locations.front().name == GetParam() ? locations.back().name : locations.front().name;
    GameController::CurrentTrailer = 1;
    GameController::ThisTruckTotalFuel = entry.TruckFuelCapacity;
    GameController::TruckMaxSpeed = entry.TruckSpeed;
    GameController::IsRestarting = false;
    GameController::IsFromPlay = false;
    e().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
    e().prefs().setFloat(pref::fuelKey(0), entry.TruckFuelCapacity);
    e().loadSceneNow(content::kPlayModeSceneName);
    run = e().findObjectOfType<PlayController>(true);
    for (int i = 0; i < 600 && !run->PlayPanel->activeSelf(); ++i) h.frames(1, 0.02f);
    ASSERT_TRUE(run->PlayPanel->activeSelf()) << "the run's start-up did not finish";
    truck = VehicleSystem::of(e()).activePlayerVehicle();
    ASSERT_NE(truck, nullptr);
    ASSERT_FALSE(truck->engineRunning);
  }

  // The truck set down at a starting point as the run's start-up does, then settled.
  void placeAt(const content::Pose& p) {
    const float lift = content::fleetTable().front().Vehicle_Y_Diff;
    truck->rigid->setVelocity({});
    truck->rigid->setAngularVelocity({});
    truck->transform().setPosition(p.position + Vec3{0, lift, 0});
    truck->transform().setRotation(Quat::euler(0, p.yawDegrees, 0));
    h.seconds(2, 0.02f);
  }

  // Whether a point lies inside one of the truck's solid boxes (its cab, chassis...).
  bool insideTheTruck(Vec3 p) {
    for (BoxCollider* box : truck->object().getAllInChildren<BoxCollider>()) {
      if (box->isTrigger || box->attachedRigidbody() != truck->rigid.get()) continue;
      Vec3 local = box->transform().inverseTransformPoint(p) - box->center;
      Vec3 half = box->size * 0.5f;
      if (std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z) return true;
    }
    return false;
  }

  // The first solid collider on the line from the camera to the truck's body.
  Rigidbody* firstThingSeen(const Camera& camera) {
    Vec3 from = camera.transform().position(), to = truck->rigid->worldCenterOfMass();
    RaycastHit hit;
    if (!PhysicsSystem::of(e()).raycast(from, (to - from).normalized(), distance(from, to) + 2, hit)) return nullptr;
    return hit.rigidbody;
  }
};

TEST_P(StartPointsTest, EngineOffTheTruckStandsStillForHalfAMinute) {
  const auto& points = content::worldTable().location(GetParam())->startingPoints;
  for (size_t i = 0; i < points.size(); ++i) {
    placeAt(points[i]);
    Vec3 from = truck->transform().position();
    float fastest = 0;
    for (int step = 0; step < 300; ++step) {
      h.seconds(0.1, 0.1f);
      fastest = std::max(fastest, truck->speed);
    }
    EXPECT_LT(fastest, 0.5f) << GetParam() << " starting point " << i << ": the speedometer leaves 0";
    EXPECT_LT(distance(truck->transform().position(), from), 0.1f) << GetParam() << " starting point " << i;
  }
}

TEST_P(StartPointsTest, FromEverySevenViewsTheTruckIsTheFirstThingOnTheWay) {
  const auto& points = content::worldTable().location(GetParam())->startingPoints;
  Camera* camera = e().findObjectOfType<VehicleCamera>()->camera();
  ASSERT_NE(camera, nullptr);
  for (size_t i = 0; i < points.size(); ++i) {
    placeAt(points[i]);
    for (int view = 1; view <= 7; ++view) {
      h.seconds(1, 0.02f);  // the chase view settles behind the truck
      EXPECT_FALSE(insideTheTruck(camera->transform().position()))
          << GetParam() << " starting point " << i << ", view " << run->CameraNumber << "/7 sits inside the truck";
      EXPECT_EQ(firstThingSeen(*camera), truck->rigid.get())
          << GetParam() << " starting point " << i << ", view " << run->CameraNumber << "/7 at "
          << camera->transform().position().x << ", " << camera->transform().position().y << ", "
          << camera->transform().position().z;
      run->OnBtnClick("Camera");
    }
    EXPECT_EQ(run->CameraNumber, 1);
  }
}

std::vector<std::string> locationNames() {
  std::vector<std::string> out;
  for (const auto& l : content::worldTable().locations) out.push_back(l.name);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Depots, StartPointsTest, ::testing::ValuesIn(locationNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
