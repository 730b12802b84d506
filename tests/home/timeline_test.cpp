// The timeline player: keyed moves, switched objects, a fade, the end call,
// scaled time and stopping when its object is hidden.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace ov {
namespace {

using testing::kFrame;

// A small timeline is played against a live engine, to check what its tracks do to a camera, a
// flash object and a fade image, and when its end is reported. Showing the holder object starts
// the player and hiding it stops it; engine time then moves the tracks on. At the end the player
// calls an operation by name on a receiver, here a counter answering to "Done". The last test
// samples tracks directly, with no engine.
class EndCounter : public Component {
 public:
  int ends = 0;
  void onCreate() override { defineOperation("Done", [this] { ++ends; }); }
};

struct Fixture {
  Engine engine{EngineOptions{}};
  SceneObject* camera = nullptr;
  SceneObject* flash = nullptr;
  Image* fade = nullptr;
  EndCounter* counter = nullptr;
  SceneObject* holder = nullptr;
  TimelinePlayer* player = nullptr;

  Fixture() {
    camera = &engine.createObject("Camera1");
    flash = &engine.createObject("Flash");
    SceneObject& canvas = createCanvas(engine, "FadeCanvas");
    fade = &addImage(createElement(engine, "Fade", canvas), Color::black());
    counter = &engine.createObject("Receiver").add<EndCounter>();
    holder = &engine.createObject("TimeLine");
    // Hidden before the player is added, so nothing runs until a test shows it.
    holder->setActive(false);
    player = &holder->addWith<TimelinePlayer>([&](TimelinePlayer& t) {
      t.duration = 2;
      // The last key is at 1 s but the timeline lasts 2, which leaves a second in which the final
      // pose must hold.
      t.transformTracks.push_back({Ref<SceneObject>(*camera),
                                   {{0, {0, 0, 0}, Quat::euler(0, 0, 0)}, {1, {10, 0, 0}, Quat::euler(0, 90, 0)}},
                                   false});
      t.activationTracks.push_back({Ref<SceneObject>(*flash), 0.5, 1.5});
      t.fadeTracks.push_back({Ref<Graphic>(*fade), {{0, 1}, {1, 0}}});
      t.endReceiver = Ref<Component>(*counter);
      t.endOperation = "Done";
    });
  }
  void seconds(double s) { engine.advanceSeconds(s, kFrame); }
};

TEST(TimelinePlayer, PlaysItsTracksFromTheStartWhenShownAndCallsTheEndOnce) {
  Fixture f;
  f.seconds(1);
  EXPECT_FALSE(f.player->isPlaying()) << "hidden: nothing plays";
  EXPECT_EQ(f.camera->transform().position().x, 0);

  f.holder->setActive(true);
  // Checked with no frame run since the holder was shown: the tracks are applied at time 0
  // straight away.
  EXPECT_FLOAT_EQ(f.fade->color.a, 1);
  EXPECT_FALSE(f.flash->activeSelf()) << "outside its span the object is off";
  f.seconds(0.5);
  // Halfway to the key at 1 s, so x is 5. At 10 units a second, the 0.35 allows for about 35 ms of
  // frame rounding.
  EXPECT_NEAR(f.camera->transform().position().x, 5, 0.35);
  EXPECT_NEAR(f.fade->color.a, 0.5, 0.05);
  // The waits add up to 0.6, 1.2, 1.6 and 2.1 s, each placed clear of an edge: the flash's start
  // at 0.5, the last key at 1, the flash's end at 1.5 and the duration of 2.
  f.seconds(0.1);
  EXPECT_TRUE(f.flash->activeSelf());
  f.seconds(0.6);
  EXPECT_NEAR(f.camera->transform().position().x, 10, 1e-4) << "after the last key the pose holds";
  EXPECT_NEAR(f.camera->transform().eulerAngles().y, 90, 0.1);
  EXPECT_EQ(f.counter->ends, 0);
  f.seconds(0.4);
  EXPECT_FALSE(f.flash->activeSelf()) << "past its span it is off again";
  f.seconds(0.5);
  EXPECT_EQ(f.counter->ends, 1);
  EXPECT_TRUE(f.player->reachedEnd());
  f.seconds(2);
  EXPECT_EQ(f.counter->ends, 1) << "the end is called once";

  f.holder->setActive(false);
  f.holder->setActive(true);
  EXPECT_NEAR(f.camera->transform().position().x, 0, 1e-4) << "shown again, it starts over";
}

TEST(TimelinePlayer, RunsInScaledTimeAndStopsWhereItIsWhenHidden) {
  Fixture f;
  f.holder->setActive(true);
  f.engine.setTimeScale(0);
  // Longer than the whole timeline, so a player running on unscaled time would have ended here.
  f.seconds(5);
  EXPECT_EQ(f.counter->ends, 0);
  EXPECT_DOUBLE_EQ(f.player->time(), 0);
  f.engine.setTimeScale(1);
  f.seconds(0.5);
  const float x = f.camera->transform().position().x;
  f.holder->setActive(false);
  f.seconds(3);
  EXPECT_EQ(f.counter->ends, 0) << "a hidden timeline never reaches its end";
  EXPECT_FLOAT_EQ(f.camera->transform().position().x, x);
}

TEST(TimelinePlayer, SamplesHoldTheEndKeysAndEaseBetweenThem) {
  // Eased, with keys at 1 s and 3 s. The midpoint still gives 2, but a quarter of the way, at 1.5
  // s, a straight line would give 1 and easing gives less.
  TransformTrack track{{}, {{1, {0, 0, 0}, {}}, {3, {4, 0, 0}, {}}}, true};
  EXPECT_FLOAT_EQ(sampleTrack(track, 0).position.x, 0);
  EXPECT_FLOAT_EQ(sampleTrack(track, 2).position.x, 2);
  EXPECT_LT(sampleTrack(track, 1.5).position.x, 1) << "eased: slow off the first key";
  EXPECT_FLOAT_EQ(sampleTrack(track, 9).position.x, 4);
  FadeTrack fade{{}, {{0, 0}, {2, 1}}};
  EXPECT_FLOAT_EQ(sampleFade(fade, 1), 0.5f);
  EXPECT_FLOAT_EQ(sampleFade(fade, -1), 0);
  EXPECT_FLOAT_EQ(sampleFade(fade, 3), 1);
}

}  // namespace
}  // namespace ov
