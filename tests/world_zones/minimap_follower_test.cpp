/*
 * Drives a minimap rig with a camera and three preset spots, and checks both the switching between
 * spots and the following of a player. SetMiniMapPos moves the camera within the rig, whereas
 * following moves the rig itself, so the two work independently. SetPlayer starts the following
 * and also switches the view to Top. A short last test covers the layer that SetLayer gives its
 * object.
 */
#include <gtest/gtest.h>

#include "support/harness.h"
#include "world/MiniMapFollower.h"
#include "world/SetLayer.h"

using namespace ov;
using ov::testing::Harness;

namespace {

void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class MiniMapFollowerTest : public ::testing::Test {
 protected:
  // The spots are children of the rig and their poses are local, so they travel with it. Member
  // initialisers below call this, which is why the harness and the rig are declared before the
  // spots.
  SceneObject& spot(const char* name, Vec3 position, Vec3 euler) {
    auto& o = h.engine().createObject(name, &rig.transform());
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    return o;
  }
  void SetUp() override {
    camera.transform().setParent(&rig.transform());
    camera.transform().setLocalPosition(far.transform().localPosition());
    follower.MiniMapCamera = camera;
    follower.MiniMapFar = far;
    follower.MiniMapTop = top;
    follower.MiniMapNear = near;
    follower.Distance_Between_Player_And_Follower = 10;
  }
  Harness h;
  SceneObject& rig = h.engine().createObject("MiniMapRig");
  MiniMapFollower& follower = rig.add<MiniMapFollower>();
  SceneObject& camera = h.engine().createObject("MiniMapCamera");
  SceneObject& far = spot("Far", {0, 30, -30}, {45, 0, 0});
  SceneObject& top = spot("Top", {0, 40, 0}, {90, 0, 0});
  SceneObject& near = spot("Near", {0, 15, -10}, {60, 0, 0});
};

TEST_F(MiniMapFollowerTest, PositionsCycleFromFarAndReturnAfterThreeCalls) {
  struct Step { const char* name; SceneObject* spot; };
  // The follower starts at Far, so the first call leads to Top and the third closes the circle.
  const Step steps[] = {{"Top", &top}, {"Near", &near}, {"Far", &far}};
  for (const Step& step : steps) {
    follower.SetMiniMapPos();
    EXPECT_EQ(follower.MiniMapCameraPosition, step.name);
    expectNear(camera.transform().position(), step.spot->transform().position());
    expectNear(camera.transform().eulerAngles(), step.spot->transform().eulerAngles());
  }
}

TEST_F(MiniMapFollowerTest, UnknownPositionNameChangesNothing) {
  follower.MiniMapCameraPosition = "far";  // names are case-sensitive
  Vec3 before = camera.transform().position();
  follower.SetMiniMapPos();
  EXPECT_EQ(follower.MiniMapCameraPosition, "far");
  EXPECT_EQ(camera.transform().position(), before);
}

TEST_F(MiniMapFollowerTest, StaysWhereTheScenePutItUntilAPlayerIsSet) {
  auto& truck = h.engine().createObject("Truck");
  truck.transform().setPosition({100, 2, 50});
  rig.transform().setPosition({5, 5, 5});
  h.frames(3);
  expectNear(rig.transform().position(), {5, 5, 5});

  // The rig is tilted to look down beforehand; following then has to keep that tilt while taking
  // over the truck's heading.
  rig.transform().setEulerAngles({90, 0, 0});
  truck.transform().setEulerAngles({0, 30, 0});
  follower.SetPlayer(truck.transform());
  EXPECT_EQ(follower.MiniMapCameraPosition, "Top");
  EXPECT_TRUE(follower.IsStartFollowing);
  h.frames(1);
  // The rig stays Distance_Between_Player_And_Follower behind the truck on the world z axis: 50 -
  // 10 = 40. The truck's 30 degree turn does not swing this offset round.
  expectNear(rig.transform().position(), {100, 46.1f, 40});
  // Straight down, turned with the truck.
  expectNear(rig.transform().forward(), {0, -1, 0});
  // For a view straight down, up on the map is the truck's forward direction, here about (0.5, 0,
  // 0.87).
  expectNear(rig.transform().up(), Quat::euler(0, 30, 0) * Vec3::forward());

  truck.transform().setPosition({-20, 9, 0});
  h.frames(1);
  // The truck rose from 2 to 9 but the rig's height is unchanged, so just x and z follow: z is 0 -
  // 10 = -10.
  expectNear(rig.transform().position(), {-20, 46.1f, -10});
}

TEST(SetLayer, PutsOnlyItsOwnObjectOnLayerTwelveOnItsFirstFrame) {
  Harness h;
  auto& piece = h.engine().createObject("RoutePiece");
  auto& child = h.engine().createObject("Arrow", &piece.transform());
  piece.add<SetLayer>();
  // Adding the component does not change the layer yet; that happens in the first frame.
  EXPECT_EQ(piece.layer(), 0);
  h.frames(1);
  EXPECT_EQ(piece.layer(), 12);
  EXPECT_EQ(child.layer(), 0);
}

}  // namespace
