// Cargo striking a GameOver object loses the run once; other contacts do not.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/ui.h"
#include "run/GameOver.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "support/harness.h"

using namespace ov;

namespace {

// A minimal run: a ground slab carrying GameOver, and a PlayController wired to bare panels. No
// truck or world is needed, since falling boxes make the contacts.
struct GameOverRig : ov::testing::Harness {
  PlayController* play = nullptr;
  SceneObject* panel = nullptr;

  GameOverRig() {
    Engine& e = engine();
    e.createObject("GameController").add<GameController>();
    auto& ground = e.createObject("Ground");
    // The slab is 1 high around the origin, so its top lies at y = 0.5.
    ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {40, 1, 40}; });
    ground.add<GameOver>();
    auto& canvas = createCanvas(e, "Canvas");
    auto element = [&](const char* name, bool active) {
      auto& o = createElement(e, name, canvas);
      o.setActive(active);
      return &o;
    };
    SceneObject* playPanel = element("PlayPanel", true);
    SceneObject* loading = element("LoadingPanel", false);
    panel = element("GameOverPanel", false);
    SceneObject* parking = element("ParkingImage", false);
    Image& parkingImage = addImage(*parking, Color::white());
    play = &canvas.addWith<PlayController>([&](PlayController& p) {
      p.PlayPanel = *playPanel;
      p.LoadingPanel = *loading;
      p.GameOverPanel = *panel;
      p.ParkingImage = parkingImage;
    });
    frames(2);
    // Cleared after the first frames so that each test starts with a run still going.
    GameController::Instance().IsGameOver = false;
  }

  // The pieces differ in tag alone; collider, mass and fall are the same, so a different outcome
  // comes from the tag.
  SceneObject& drop(const std::string& tag, Vec3 at) {
    auto& box = engine().createObject("Piece");
    box.setTag(tag);
    box.transform().setPosition(at);
    box.add<BoxCollider>();
    box.addWith<Rigidbody>([](Rigidbody& r) { r.mass = 20; });
    return box;
  }
};

TEST(GameOver, CargoHittingTheGroundLosesTheRunOnce) {
  GameOverRig rig;
  rig.drop("Cargo", {0, 3, 0});
  // Two spellings of the tag, so both must be harmless together.
  rig.drop("cargo", {3, 3, 0});  // both land in the same moment
  // The fall of at most 2.5 takes about 0.7 s at a gravity of 9.8, so after one second the
  // sequence has begun but is still waiting to show the panel.
  rig.seconds(1);
  EXPECT_TRUE(GameController::Instance().IsGameOver);
  EXPECT_TRUE(rig.play->isSequenceRunning("OnGameOver"));
  // By now the sequence has run out and left the panel showing.
  rig.seconds(3);
  EXPECT_TRUE(rig.panel->activeSelf());
  EXPECT_FALSE(rig.play->isSequenceRunning("OnGameOver"));
}

TEST(GameOver, OtherObjectsAndALostRunIgnoreIt) {
  GameOverRig rig;
  rig.drop("Player", {0, 3, 0});
  rig.drop("Untagged", {3, 3, 0});
  rig.seconds(1);
  EXPECT_FALSE(GameController::Instance().IsGameOver);
  EXPECT_FALSE(rig.play->isSequenceRunning("OnGameOver"));
  // With the flag already true it can no longer reveal a second loss, so the check below looks for
  // a newly started sequence instead.
  GameController::Instance().IsGameOver = true;  // lost already
  rig.drop("Cargo", {6, 3, 0});
  rig.seconds(1);
  EXPECT_FALSE(rig.play->isSequenceRunning("OnGameOver"));
}

}  // namespace
