/*
 * Loads the effects scene, runs it on the harness's clock and checks the notification, the sliding
 * panel, the pulse and the transparency slider in turn. The content and the developer scenes are
 * registered before the load, which finds the scene by name. Elements are looked up by path, and
 * buttons are clicked through UiSystem. The run ends by loading the empty scene and expecting a
 * log without errors.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "platform/ui.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

struct EffectsScene : ::testing::Test {
  Harness h;
  Engine& e = h.engine();
  void SetUp() override {
    content::registerContent(e);
    devscenes::registerDeveloperScenes(e);
    e.loadSceneNow(content::kEffectsSceneName);
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = e.findIncludingInactive(path);
    // Throws so that a wrong path fails the test with that path in the message, not with a null
    // dereference.
    if (!o) throw std::runtime_error("no " + path);
    return *o;
  }
  Vec2 position(const std::string& path) { return at(path).get<RectTransform>()->anchoredPosition; }
  void click(const std::string& path) {
    auto r = UiSystem::of(e).clickButton(path);
    ASSERT_TRUE(r.ok) << r.error;
  }
};

TEST_F(EffectsScene, EveryEffectRunsAndTheSceneUnloadsCleanly) {
  h.seconds(0.3);
  EXPECT_EQ(position("Canvas/Notification"), (Vec2{0, -20})) << "shown once on opening";
  h.seconds(0.7);
  EXPECT_EQ(position("Canvas/Panel/Card"), (Vec2{0, 10})) << "the panel has slid in";
  EXPECT_NE(at("Canvas/Pulse").transform().localScale().y, 1.0f);
  EXPECT_TRUE(at("Canvas/Hud/TransparencySlider").activeSelf()) << "first heads-up display";

  click("Canvas/TogglePanel");
  h.seconds(1.0);
  EXPECT_EQ(position("Canvas/Panel/Card"), (Vec2{-1600, 10})) << "slid out while hidden";

  // 3.5 s after opening the first notice has gone, so the click below starts a new showing.
  h.seconds(1.5);
  ASSERT_FALSE(at("Canvas/Notification").activeSelf());
  click("Canvas/ShowNotification");
  h.seconds(0.3);
  EXPECT_EQ(position("Canvas/Notification"), (Vec2{0, -20}));
  h.seconds(2.5);
  EXPECT_FALSE(at("Canvas/Notification").activeSelf());

  at("Canvas/Hud/TransparencySlider").get<Slider>()->setValue(0.3f);
  EXPECT_EQ(at("Canvas/Hud/Speed/Label").get<Text>()->color.a, 0.3f);
  EXPECT_EQ(at("Canvas/Hud/Horn").get<Image>()->color.a, 0.3f);

  e.loadSceneNow(content::kEmptySceneName);
  EXPECT_EQ(e.log().errorCount(), 0u);
}

}  // namespace
