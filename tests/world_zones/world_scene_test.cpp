/*
 * Runs the whole World scene headless and watches what the driving truck sets off. It first checks
 * the starting state, then lets the scene run for 1800 frames while noting which zones reacted,
 * and last drives the cargo switch and the easy mode through the showcase object.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "devscenes/world_showcase.h"
#include "platform/physics.h"
#include "state/GameController.h"
#include "support/harness.h"
#include "world/MiniMapFollower.h"
#include "world/ToggleMiniMap.h"
#include "world/VehicleCargoSetup.h"

using namespace ov;
using ov::testing::Harness;

namespace {

TEST(WorldScene, TheTruckDrivesThroughTheZonesAndTheCargoSwitches) {
  Harness h;
  content::registerContent(h.engine());
  devscenes::registerDeveloperScenes(h.engine());
  h.engine().loadSceneNow(content::kWorldSceneName);
  h.frames(2);
  auto* show = h.engine().findObjectOfType<content::WorldShowcase>();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(h.engine().findObjectOfType<MiniMapFollower>()->MiniMapCameraPosition, "Top");
  int lit = 0;
  for (auto* finish : h.engine().findAllWithTag("FinishPoint")) lit += finish->activeInHierarchy();
  EXPECT_EQ(lit, 1);
  size_t routePieces = h.engine().findObjectsOfType<ToggleMiniMap>().size();
  ASSERT_GT(routePieces, 10u);

  // Latched over the run, because a zone may be switched off again once the truck has left it.
  bool villageShown = false, woodLoaded = false;
  for (int i = 0; i < 60 * 30; ++i) {
    h.frames(1);
    if (auto* houses = h.find("Village/Houses")) villageShown |= houses->activeSelf();
    woodLoaded |= h.engine().find("Trees") != nullptr;
  }
  EXPECT_TRUE(villageShown);
  EXPECT_TRUE(woodLoaded);
  // Each passed route piece drops its component, so the remaining count measures how much of the
  // route was driven.
  EXPECT_LT(h.engine().findObjectsOfType<ToggleMiniMap>().size(), routePieces / 2);

  auto* cargo = h.engine().findObjectOfType<VehicleCargoSetup>();
  show->OnNextCargo();
  h.frames(2);
  int shown = 0;
  for (auto& item : cargo->MyCargoItems)
    if (item) {
      EXPECT_EQ(item->name(), "Barriercylinder");
      shown += item->activeSelf();
    }
  EXPECT_EQ(shown, 1);
  show->OnMode("Easy");
  // Outlasts the two second delay before easy mode removes the bodies.
  h.seconds(2.5);
  for (auto& item : cargo->MyCargoItems)
    if (item) {
      EXPECT_TRUE(item->getAllInChildren<Rigidbody>(true).empty());
    }
  // Static state, put back for the tests that follow.
  GameController::ToughOrEasyMode = kToughMode;
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace
