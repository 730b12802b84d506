/*
 * Checks how a run's start point is picked and how a job entry fills in its texts.
 * GetStartingPoint switches on the location group and one of its points, and sets that point's
 * marker according to GameController::IsRestarting. JobDetail reads the start and destination from
 * GameController and writes them, with the reward, into text elements found by name below
 * JobDetails. Both parts take their input from static fields, so these are set before the call or
 * before the component is added.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ui.h"
#include "state/GameController.h"
#include "support/harness.h"
#include "world/JobDetail.h"
#include "world/ToggleStartingPoint.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Restores the hand-over fields the tests change.
struct RunValues {
  RunValues() = default;
  // The fields are static, so they are reset when the object goes out of scope, even if a failed
  // assertion leaves the test early.
  ~RunValues() {
    GameController::IsRestarting = false;
    GameController::StartingLocation.clear();
    GameController::DestinationLocation.clear();
  }
};

class StartingPointTest : public ::testing::Test {
 protected:
  // A location group (inactive, as in scene data) with `count` points, each
  // with a hidden start marker as its first child.
  ToggleStartingPoint& location(int count) {
    auto& group = h.engine().createObject("Harbour");
    group.setActive(false);
    auto& toggle = group.add<ToggleStartingPoint>();
    for (int i = 0; i < count; ++i) {
      auto& point = h.engine().createObject("Point " + std::to_string(i), &group.transform());
      point.transform().setLocalPosition({static_cast<float>(i) * 10, 0, 0});
      point.setActive(false);
      // The marker has to be the point's first child, because the tests reach it as child 0.
      h.engine().createObject("StartMarker", &point.transform()).setActive(false);
      toggle.MyStartingPoints.emplace_back(point);
    }
    return toggle;
  }
  Harness h;
  RunValues restore;
};

TEST_F(StartingPointTest, OnePointIsAlwaysReturnedAndShownWithItsMarkerOnAFreshRun) {
  auto& toggle = location(1);
  for (int i = 0; i < 5; ++i) {
    Transform& point = toggle.GetStartingPoint();
    EXPECT_EQ(&point.object(), toggle.MyStartingPoints[0].get());
    EXPECT_TRUE(toggle.object().activeSelf());
    // This needs both the group and the point to be active, and both started out inactive.
    EXPECT_TRUE(point.object().activeInHierarchy());
    EXPECT_TRUE(point.child(0)->object().activeSelf());
  }
}

TEST_F(StartingPointTest, ARestartKeepsTheMarkerHidden) {
  auto& toggle = location(1);
  // The marker is shown first, so that the check below proves the call hides it and does not
  // merely leave it hidden.
  toggle.MyStartingPoints[0]->transform().child(0)->object().setActive(true);
  GameController::IsRestarting = true;
  Transform& point = toggle.GetStartingPoint();
  EXPECT_FALSE(point.child(0)->object().activeSelf());
}

TEST_F(StartingPointTest, EveryPointCanBePicked) {
  auto& toggle = location(3);
  std::set<SceneObject*> picked;
  // If picks are even and independent, the chance that 60 of them miss one of the three points is
  // below one in ten billion.
  for (int i = 0; i < 60; ++i) picked.insert(&toggle.GetStartingPoint().object());
  EXPECT_EQ(picked.size(), 3u);
}

TEST(JobDetailTest, FillsTheRouteAndRewardTexts) {
  Harness h;
  RunValues restore;
  GameController::StartingLocation = "Harbour";
  GameController::DestinationLocation = "Quarry";
  auto& e = h.engine();
  auto& entry = createCanvas(e, "Job (1)");
  auto& details = createElement(e, "JobDetails", entry);
  Text* texts[3];
  const char* names[] = {"LocationFromText", "LocationToText", "RewardText"};
  // The text elements must exist before JobDetail is added, since it fills them in at that moment
  // without waiting for a frame.
  for (int i = 0; i < 3; ++i) texts[i] = &createElement(e, names[i], details).add<Text>();
  auto& job = entry.addWith<JobDetail>([](JobDetail& j) { j.cargoItems = JobDetail::CargoItems::Bricks; });
  // The callback gives no reward, just the cargo; for Bricks the reward comes out as 900.
  EXPECT_EQ(job.JobReward, 900);
  EXPECT_EQ(texts[0]->text, "Harbour");
  EXPECT_EQ(texts[1]->text, "Quarry");
  EXPECT_EQ(texts[2]->text, "900");

  auto& second = createCanvas(e, "Job (2)");
  auto& secondDetails = createElement(e, "JobDetails", second);
  for (auto* name : names) createElement(e, name, secondDetails).add<Text>();
  // A reward set beforehand is kept and shown as it is.
  second.addWith<JobDetail>([](JobDetail& j) { j.JobReward = 1250; });
  EXPECT_EQ(secondDetails.findChild("RewardText")->get<Text>()->text, "1250");
}

TEST(JobDetailTest, AMissingTextIsAClearError) {
  Harness h;
  auto& entry = h.engine().createObject("Job (1)");
  h.engine().createObject("JobDetails", &entry.transform());
  entry.add<JobDetail>();
  // The log must name the text that was looked for, so that a broken entry can be traced.
  EXPECT_TRUE(h.logged("LocationFromText"));
}

}  // namespace
