/*
 * Tests two parts of the map. A route piece swaps its material when a probe enters its trigger,
 * destroys that probe and drops its own component. The job search lights up the marker of the
 * starting location: switching the search area on picks the marker and hides its image, and after
 * a delay the area's collider is enabled and the search runs until it finds the marker, shows it
 * and switches the area off. The location is static state that each search test sets before
 * activating the area.
 */
#include <gtest/gtest.h>

#include "content/assets/audio_setup.h"
#include "content/screens/job_map.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "support/harness.h"
#include "trigger_yard.h"
#include "world/JobSearch.h"
#include "world/ToggleMiniMap.h"

using namespace ov;
using ov::testing::Harness;
using ov::testing::TriggerYard;

namespace {

TEST(ToggleMiniMapTest, ChangesOnceTakingTheProbeThatPassedAndThenNoLongerReacts) {
  Harness h;
  TriggerYard yard{h};
  SceneObject& piece = yard.zone("RoutePiece", {0, 1, 0});
  piece.add<MeshRenderer>();
  // Material names stand in for looks, so the test can tell by name which of the two is on the
  // renderer.
  piece.addWith<ToggleMiniMap>([](ToggleMiniMap& t) {
    t.MiniMapBase.name = "Ahead";
    t.MinimapDestination.name = "Passed";
  });
  EXPECT_EQ(piece.get<MeshRenderer>()->material().name, "Ahead");

  SceneObject& first = yard.truck("Probe A", "Untagged");  // no tag test
  SceneObject& second = yard.truck("Probe B", "Untagged");
  // The reference turns false once the object is destroyed, which lets the test check the probe
  // after it is gone.
  Ref<SceneObject> firstProbe(first);
  yard.moveTo(first, {0, 1, 0});
  EXPECT_EQ(piece.get<MeshRenderer>()->material().name, "Passed");
  EXPECT_FALSE(firstProbe);
  EXPECT_EQ(piece.get<ToggleMiniMap>(), nullptr);

  // A name the component never sets: if the second probe still triggered a change, it would be
  // overwritten with "Passed".
  piece.get<MeshRenderer>()->material().name = "Repainted";
  yard.moveTo(second, {0, 1, 0});
  EXPECT_FALSE(second.destroyed());
  EXPECT_EQ(piece.get<MeshRenderer>()->material().name, "Repainted");
}

class JobSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsSystem::of(h.engine());
    content::addAudioController(h.engine());
    map = content::buildJobMap(h.engine(), createCanvas(h.engine(), "Canvas"));
  }
  void TearDown() override { GameController::StartingLocation.clear(); }
  SceneObject& marker(const std::string& name) { return *map.map->findChild(name); }
  // The play count belongs to the source, not the clip, so it is reported only while the
  // achievement clip is the one loaded; otherwise the result is 0.
  int achievements() {
    auto& audio = AudioController::Instance();
    return audio.SFX_AudioSource->clip == audio.AchievementClip ? static_cast<int>(audio.SFX_AudioSource->playCount()) : 0;
  }
  // Runs until the search area switches itself off, at most `limit` seconds.
  double runUntilFound(double limit) {
    double t = 0;
    while (map.searchArea->activeSelf() && t < limit) {
      h.frames(1);
      t += ov::testing::kFrame;
    }
    return t;
  }
  Harness h;
  content::JobMap map;
};

TEST_F(JobSearchTest, FindsTheMarkerOfTheStartingLocationAndMarksTheJobTaken) {
  GameController::StartingLocation = "Sawmill";
  map.searchArea->setActive(true);
  SceneObject& sawmill = marker("Sawmill");
  EXPECT_EQ(map.search->number, 3);
  EXPECT_TRUE(sawmill.activeSelf());
  // The collider is on while the image is off, so the marker can be found before the player can
  // see it.
  EXPECT_TRUE(sawmill.get<BoxCollider2D>()->enabled());
  EXPECT_FALSE(sawmill.get<Image>()->enabled());
  EXPECT_FALSE(marker("Harbour").activeSelf());
  EXPECT_FALSE(map.jobTaken->activeSelf());

  auto* area = map.searchArea->get<PolygonCollider2D>();
  h.seconds(1.9);
  EXPECT_FALSE(area->enabled());  // the search only starts after 2 or 3 s
  double took = runUntilFound(20);
  EXPECT_FALSE(map.searchArea->activeSelf()) << "not found after " << took << " s";
  EXPECT_TRUE(sawmill.get<Image>()->enabled());
  EXPECT_TRUE(map.jobTaken->activeSelf());
  EXPECT_EQ(achievements(), 1);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

// An unknown name leaves the number at 4, the Market marker from the first search, and the second
// search runs for that one again.
TEST_F(JobSearchTest, ALocationWithoutMarkerKeepsThePreviousOneAndSearchesForIt) {
  GameController::StartingLocation = "Market";
  map.searchArea->setActive(true);
  runUntilFound(20);
  ASSERT_EQ(map.search->number, 4);

  GameController::StartingLocation = "Atlantis";
  // The area switched itself off when the first search ended, so activating it again starts a new
  // one.
  map.searchArea->setActive(true);
  EXPECT_EQ(map.search->number, 4);
  EXPECT_TRUE(marker("Market").activeSelf());
  EXPECT_FALSE(marker("Market").get<Image>()->enabled());  // hidden again until found
  EXPECT_FALSE(map.jobTaken->activeSelf());
  runUntilFound(20);
  EXPECT_FALSE(map.searchArea->activeSelf());
  EXPECT_TRUE(marker("Market").get<Image>()->enabled());
  // The count adds up over the fixture's life: one for each of the two searches.
  EXPECT_EQ(achievements(), 2);
}

TEST_F(JobSearchTest, ChangingTheLocationHidesTheMarkerUsedBefore) {
  GameController::StartingLocation = "Quarry";
  map.searchArea->setActive(true);
  runUntilFound(20);
  GameController::StartingLocation = "Oilfield";
  map.searchArea->setActive(true);
  EXPECT_FALSE(marker("Quarry").activeSelf());
  EXPECT_FALSE(marker("Quarry").get<BoxCollider2D>()->enabled());
  EXPECT_TRUE(marker("Oilfield").activeSelf());
}

TEST_F(JobSearchTest, TheDelaysRunInScaledTime) {
  GameController::StartingLocation = "Harbour";
  map.searchArea->setActive(true);
  h.engine().setTimeScale(0);
  // Five seconds is longer than the longest start delay of 3 s, so a delay in real time would have
  // enabled the collider by now.
  h.seconds(5);
  EXPECT_FALSE(map.searchArea->get<PolygonCollider2D>()->enabled());
  EXPECT_TRUE(map.searchArea->activeSelf());
  h.engine().setTimeScale(1);
  runUntilFound(20);
  EXPECT_FALSE(map.searchArea->activeSelf());
}

}  // namespace
