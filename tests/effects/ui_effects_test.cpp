/*
 * Tests the interface effects: panel slides, the notification, the pressed look of a button and
 * the transparency control. Each group has a fixture on top of UiEffects that builds its elements
 * in code. A test then moves time on with the harness and compares positions, scales and colours
 * with where the effect should be at that moment. The stored transparency links two of the groups:
 * the control reads and writes it, and a released button takes its alpha from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/assets/audio_setup.h"
#include "platform/audio.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "presentation/OnPressed.h"
#include "presentation/PopUpTransition.h"
#include "presentation/TransitionComunicator.h"
#include "presentation/Transparency.h"
#include "presentation/UITransition.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Slack for values that a tween has reached in frame steps; values set in one go are compared
// exactly in several tests.
constexpr float kTol = 1e-3f;

// The point a linear slide from a to b has reached after the fraction t of its time; t is not
// clamped.
Vec2 mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

void expectNear(Vec2 actual, Vec2 expected, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

void expectNear(Color actual, Color expected, const std::string& what = "") {
  EXPECT_NEAR(actual.r, expected.r, kTol) << what;
  EXPECT_NEAR(actual.g, expected.g, kTol) << what;
  EXPECT_NEAR(actual.b, expected.b, kTol) << what;
  EXPECT_NEAR(actual.a, expected.a, kTol) << what;
}

// The members are initialised in this order, and each needs the one before: the engine comes from
// the harness, and the canvas is made in the engine.
struct UiEffects : ::testing::Test {
  Harness h;
  Engine& e = h.engine();
  SceneObject& canvas = createCanvas(e, "Canvas");

  SceneObject& element(const std::string& name, SceneObject& parent, Vec2 position) {
    SceneObject& o = createElement(e, name, parent);
    o.get<RectTransform>()->anchoredPosition = position;
    return o;
  }
  Vec2 position(SceneObject& o) { return o.get<RectTransform>()->anchoredPosition; }
};

// --- Slides --------------------------------------------------------------------

struct Slides : UiEffects {
  AudioController* audio = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* title = nullptr;
  SceneObject* button = nullptr;
  const Vec2 titleIn{0, 200}, titleOut{0, 900}, buttonIn{-300, -100}, buttonOut{-1500, -100};

  // The audio controller is made before the panel, because the panel is enabled on creation and
  // plays its opening sound through the controller at once.
  void SetUp() override {
    content::addAudioController(e);
    audio = AudioController::instance();
    ASSERT_NE(audio, nullptr);
    e.batch([&] {
      panel = &createElement(e, "Panel", canvas);
      title = &element("Title", *panel, titleIn);
      button = &element("Play", *panel, buttonIn);
      auto& t = title->addWith<UITransition>([&](UITransition& u) { u.OutPosition = titleOut; });
      // The button differs from the title in ease and time. OutBack overshoots its target before
      // settling, so the tests check the button at the ends of its slide and leave the half-way
      // checks to the linear title.
      auto& b = button->addWith<UITransition>([&](UITransition& u) {
        u.OutPosition = buttonOut;
        u.InTransitionEffect = Ease::OutBack;
        u.TransitionTime = 0.5f;
      });
      panel->addWith<TransitionComunicator>([&](TransitionComunicator& c) { c.ChildWithTransitions = {&t, &b}; });
    });
  }
  AudioSource& sfx() { return *audio->SFX_AudioSource; }
};

TEST_F(Slides, EachEnableOfThePanelPlaysTransitionAndSlidesInFromOutPosition) {
  // Created enabled: the layout positions became the resting ones, the slide began at once.
  EXPECT_EQ(sfx().clip, audio->TransitionClip);
  EXPECT_TRUE(sfx().isPlaying());
  expectNear(position(*title), titleOut, "starts off screen");
  expectNear(position(*button), buttonOut);
  h.seconds(0.5);
  // Half of the way from y 900 to y 200 is y 550.
  expectNear(position(*title), mix(titleOut, titleIn, 0.5f), "linear by default, 1 s");
  h.seconds(0.55);
  expectNear(position(*title), titleIn);
  expectNear(position(*button), buttonIn);

  // Silences the opening sound, so that isPlaying below tells whether a new one has started.
  sfx().stop();
  panel->setActive(false);  // slides out, silently
  EXPECT_FALSE(sfx().isPlaying());
  h.seconds(0.5);
  expectNear(position(*title), mix(titleIn, titleOut, 0.5f), "the slide-out runs on the hidden element");

  panel->setActive(true);
  EXPECT_TRUE(sfx().isPlaying()) << "a second Transition";
  EXPECT_EQ(sfx().clip, audio->TransitionClip);
  expectNear(position(*title), titleOut, "starts again from OutPosition");
  h.seconds(0.25);
  expectNear(position(*title), mix(titleOut, titleIn, 0.25f), "the new slide-in wins over the old slide-out");
  // 1.05 s after the panel came back, the slide-in has ended at y 200. The slide-out begun before
  // it would have ended at y 900, so resting here shows that it was dropped.
  h.seconds(0.8);
  expectNear(position(*title), titleIn);
  expectNear(position(*button), buttonIn);
}

// Both elements carry a UITransition and no TransitionComunicator lists them; they differ in
// IsSpecial and in their resting place. Switching them off and on three times must leave the plain
// one at its layout position, while the special one begins its slide anew each time.
TEST_F(UiEffects, AnOrdinaryElementWithoutACommunicatorNeverMovesASpecialOneSlidesByItself) {
  SceneObject* plain = nullptr;
  SceneObject* special = nullptr;
  e.batch([&] {
    plain = &element("Plain", canvas, {10, 20});
    plain->addWith<UITransition>([](UITransition& u) { u.OutPosition = {0, -500}; });
    special = &element("Special", canvas, {30, 40});
    special->addWith<UITransition>([](UITransition& u) {
      u.IsSpecial = true;
      u.OutPosition = {0, -500};
    });
  });
  expectNear(position(*special), {0, -500});
  for (int i = 0; i < 3; ++i) {
    plain->setActive(false);
    special->setActive(false);
    h.seconds(0.3);
    plain->setActive(true);
    special->setActive(true);
    h.seconds(0.3);
  }
  expectNear(position(*plain), {10, 20});
  // 0.3 s after the last enabling the slide is at {9, -338}. Had the earlier rounds counted
  // towards it, it would be further along.
  expectNear(position(*special), mix({0, -500}, {30, 40}, 0.3f));
  h.seconds(1);
  expectNear(position(*special), {30, 40});
}

// The scene is replaced 0.2 s after the slides began, while the title, the button and the special
// badge are still on their way. The check is that this leaves no error in the log.
TEST_F(Slides, UnloadingTheSceneSlidesNothingAndReportsNothing) {
  element("Badge", canvas, {5, 5}).addWith<UITransition>([](UITransition& u) { u.IsSpecial = true; });
  h.seconds(0.2);
  e.registerScene("Next", [](Engine& en) { en.createObject("Camera"); });
  e.loadSceneNow("Next");
  h.frames(2);
  EXPECT_EQ(e.log().errorCount(), 0u);
}

// --- The notification ------------------------------------------------------------

struct Notification : UiEffects {
  SceneObject* note = nullptr;
  // The first call builds the notice switched off and adds the component to it in that state, so
  // the first showing starts with setActive(true), just as later ones do. Xpos equals the
  // element's own x of 40, which leaves a purely vertical slide from y 100 to y -20.
  void show() {
    if (!note) {
      note = &element("Notice", canvas, {40, 100});
      note->setActive(false);
      note->addWith<PopUpTransition>([](PopUpTransition& p) { p.Xpos = 40; });
    }
    note->setActive(true);
  }
};

// One showing takes about 2.4 s: 0.2 s down, a pause of 2 s and 0.2 s up, after which the notice
// switches itself off. The waits add up to 0.1, 0.25, 2.15 and 2.5 s, which puts a check inside
// each stage but the last and one after the end.
TEST_F(Notification, SlidesDownOnTheGameClockWaitsRealTimeAndLeaves) {
  show();
  h.seconds(0.1);
  expectNear(position(*note), {40, 40}, "half way down");
  h.seconds(0.15);
  expectNear(position(*note), {40, -20}, "down after 0.2 s");
  h.seconds(1.9);  // 2.15 s in: still inside the 2 s pause
  expectNear(position(*note), {40, -20});
  EXPECT_TRUE(note->activeSelf());
  h.seconds(0.35);  // 2.5 s in: the 0.2 s slide up has finished
  expectNear(position(*note), {40, 100});
  EXPECT_FALSE(note->activeSelf());

  show();  // a second showing slides from where the last one left it
  h.seconds(0.1);
  expectNear(position(*note), {40, 40});
}

TEST_F(Notification, AtTimeScaleZeroTheSlidesStopButThePauseRunsOn) {
  show();
  h.seconds(0.3);
  expectNear(position(*note), {40, -20});
  e.setTimeScale(0);
  h.seconds(2.0);  // the pause ends in real time; the slide up starts but cannot move
  expectNear(position(*note), {40, -20});
  // The position alone could not tell a pause still running from a slide up that is frozen, as
  // both leave the notice at y -20. A tween on its RectTransform shows that the pause has ended.
  EXPECT_TRUE(e.system<TweenSystem>()->isTweening(TweenTarget(*note->get<RectTransform>())));
  EXPECT_TRUE(note->activeSelf());
  e.setTimeScale(1);
  // The frozen slide goes on from its start: 0.1 s of game time takes it half way, from -20 to 40.
  h.seconds(0.1);
  expectNear(position(*note), {40, 40});
  h.seconds(0.15);
  EXPECT_FALSE(note->activeSelf());
}

// The slide down runs on the game clock, so at scale zero the notice is active but stays at its
// starting height of 100.
TEST_F(Notification, AtTimeScaleZeroFromTheStartItNeverComesDown) {
  e.setTimeScale(0);
  show();
  h.seconds(1.0);
  expectNear(position(*note), {40, 100});
}

// --- The pressed look ------------------------------------------------------------

struct Pressed : UiEffects {
  SceneObject* hudButton = nullptr;
  SceneObject* ring = nullptr;
  Image* icon = nullptr;
  Image* back = nullptr;
  OnPressed* look = nullptr;

  // Builds a button with an icon and a ring, and wires the press and release events to OnPressed
  // by hand.
  void build() {
    e.batch([&] {
      hudButton = &element("Horn", canvas, {0, 0});
      back = &hudButton->add<Image>();
      auto& button = hudButton->add<Button>();
      icon = &element("Icon", *hudButton, {0, 0}).add<Image>();
      // A colour other than white, so that a release which brought back the original colour would
      // not pass for one that goes to white.
      icon->color = Color(0.2f, 0.4f, 0.6f, 1);
      ring = &element("Outline", *hudButton, {0, 0});
      ring->transform().setLocalScale({1.1f, 1.1f, 1});
      ring->add<Image>();
      look = &hudButton->addWith<OnPressed>([&](OnPressed& p) {
        p.ImagesToEffect = {back, icon};
        p.ColorToApply = Color(1, 0, 0, 1);
        p.ColorApplyDuration = 0.1f;
        p.Outline = ring;
      });
      // Taken after addWith has set look, and captured by value below, because the handlers run
      // long after this function has returned.
      Ref<OnPressed> ref(look);
      button.onPointerDown.add([ref] { ref->OnDown(); });
      button.onPointerUp.add([ref] { ref->OnUp(); });
    });
  }
  Button& button() { return *hudButton->get<Button>(); }
};

TEST_F(Pressed, TheOutlineStartsHiddenGrowsOnceAndVanishes) {
  build();
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_EQ(look->NormalScale, (Vec3{1.1f, 1.1f, 1}));
  button().pointerDown();
  EXPECT_TRUE(ring->activeSelf());
  h.seconds(0.1);
  EXPECT_GT(ring->transform().localScale().x, 1.2f);  // the default ease runs ahead of linear
  // The growth lasts 0.2 s, so 0.22 s after the press it is over.
  h.seconds(0.12);
  // Hiding the ring leaves it at its grown scale; the release is what puts it back to rest.
  EXPECT_NEAR(ring->transform().localScale().z, 1.3f, kTol);
  EXPECT_FALSE(ring->activeSelf()) << "OutlineOff on completion";
}

// The second press comes 0.1 s after the first. At 0.25 s the first growth would be over, but the
// second is only 0.15 s old, so the ring must still show; 0.1 s later that one has ended too.
TEST_F(Pressed, PressingAgainRestartsTheRingWithoutTheOldCompletion) {
  build();
  button().pointerDown();
  h.seconds(0.1);
  button().pointerUp();
  button().pointerDown();
  h.seconds(0.15);  // the first growth would have ended and hidden the ring by now
  EXPECT_TRUE(ring->activeSelf());
  h.seconds(0.1);
  EXPECT_FALSE(ring->activeSelf());
}

TEST_F(Pressed, AfterAQuickTapTheNextPressGrowsTheRingFromItsRestingScale) {
  build();
  button().pointerDown();
  h.seconds(0.05);
  button().pointerUp();  // released before the growth has ended
  // Longer than the rest of the growth, so a tween that had survived the release would have
  // changed the scale by now.
  h.seconds(0.3);
  EXPECT_EQ(ring->transform().localScale(), (Vec3{1.1f, 1.1f, 1})) << "the hidden ring stays at rest";
  button().pointerDown();
  h.seconds(0.05);
  float x = ring->transform().localScale().x;
  // Strictly between the resting 1.1 and the final 1.3, which rules out a ring that stands still
  // and one that starts at its end.
  EXPECT_GT(x, 1.1f + kTol);
  EXPECT_LT(x, 1.3f - kTol) << "it grows again";
}

TEST_F(Pressed, ReleasingTweensToWhiteAtTheStoredTransparency) {
  e.prefs().setFloat("Transparency", 0.4f);
  build();
  button().pointerDown();
  // Past the 0.1 s of ColorApplyDuration, so the colour tween has finished.
  h.seconds(0.15);
  expectNear(icon->color, Color(1, 0, 0, 1), "pressed colour");
  expectNear(back->color, Color(1, 0, 0, 1));
  button().pointerUp();
  // No time has passed since the release: the ring is hidden and reset at once, while the colours
  // still take their tween.
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_EQ(ring->transform().localScale(), (Vec3{1.1f, 1.1f, 1}));
  h.seconds(0.15);
  expectNear(icon->color, Color(1, 1, 1, 0.4f), "white at the stored alpha, whatever was applied");
  expectNear(back->color, Color(1, 1, 1, 0.4f));
}

// --- Transparency --------------------------------------------------------------------

struct Hud : UiEffects {
  // Plain pointers to the parts of one hud, good for as long as the scene holds them. They also
  // tell two huds apart when both are built under the same names.
  struct Built {
    Transparency* control;
    Image* buttonImage;
    Image* buttonIcon;
    Slider* slider;
    std::vector<Image*> images;
    std::vector<Text*> texts;
  };

  Built build() {
    Built b{};
    e.batch([&] {
      SceneObject& hud = createElement(e, "Hud", canvas);
      SceneObject& toggle = element("TransparencyButton", hud, {0, 0});
      b.buttonImage = &toggle.add<Image>();
      b.buttonIcon = &element("Icon", toggle, {0, 0}).add<Image>();
      b.slider = &element("TransparencySlider", hud, {0, -60}).add<Slider>();
      // The second image starts half transparent. This shows that the control replaces the alpha
      // and does not scale it: at 0.3 the image must end at 0.3, not at 0.15.
      const Color imageColors[] = {{0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.8f, 0.7f, 0.5f}};
      for (int i = 0; i < 2; ++i) {
        auto& img = element("Image" + std::to_string(i), hud, {0, 0}).add<Image>();
        img.color = imageColors[i];
        b.images.push_back(&img);
      }
      auto& text = element("Speed", hud, {0, 0}).add<Text>();
      text.color = Color(0.5f, 1, 0, 1);
      b.texts.push_back(&text);
      // The control is given the button's own image but not the icon beneath it, yet the tests
      // expect the icon to be dimmed along with the button.
      b.control = &hud.addWith<Transparency>([&](Transparency& t) {
        t.TransparencyButton = b.buttonImage;
        t.TransparencySlider = b.slider;
        for (auto* img : b.images) t.PanelAllImagesComp.push_back(img);
        for (auto* txt : b.texts) t.PanelAllTextComp.push_back(txt);
      });
      Ref<Transparency> ref(b.control);
      b.slider->onValueChanged.add([ref](float v) { ref->SetTransparency(v); });
      toggle.add<Button>().onClick.add([ref] { ref->ToggleTransparencySlider(); });
    });
    return b;
  }
};

TEST_F(Hud, TheFirstEverHudOpensWithTheSliderShownAndLaterOnesWithItHidden) {
  content::addAudioController(e);
  pref::writeFirstRunDefaults(e.prefs());  // as the game controller does at the first start
  // Written after the first-run defaults, which store 1.0 under this key, so that the hud finds
  // 0.6.
  e.prefs().setFloat("Transparency", 0.6f);
  Built first = build();
  EXPECT_TRUE(first.slider->object().activeSelf());
  expectNear(first.buttonImage->color, Color(0.5f, 0.5f, 0.5f, 0.6f), "dimmed");
  expectNear(first.buttonIcon->color, Color(0.5f, 0.5f, 0.5f, 0.6f));
  EXPECT_EQ(e.prefs().getString("TransparencyFirstTime"), "Yes");
  EXPECT_NEAR(first.slider->value(), 0.6f, kTol);
  expectNear(first.images[0]->color, Color(0.1f, 0.2f, 0.3f, 0.6f));

  // A second hud over the same prefs: the first showing has been used up, so this one opens with
  // its slider hidden and its button undimmed.
  Built later = build();
  EXPECT_FALSE(later.slider->object().activeSelf());
  expectNear(later.buttonImage->color, Color(1, 1, 1, 0.6f));
  expectNear(later.buttonIcon->color, Color(1, 1, 1, 0.6f));
  EXPECT_EQ(e.prefs().getString("TransparencyFirstTime"), "Yes");

  auto* click = AudioController::instance()->BtnClick_AudioSource.get();
  EXPECT_TRUE(later.buttonImage->get<Button>()->click());
  EXPECT_TRUE(click->isPlaying());
  EXPECT_TRUE(later.slider->object().activeSelf());
  expectNear(later.buttonImage->color, Color(0.5f, 0.5f, 0.5f, 0.6f), "dimmed while the slider shows");
  later.buttonImage->get<Button>()->click();
  EXPECT_FALSE(later.slider->object().activeSelf());
  expectNear(later.buttonIcon->color, Color(1, 1, 1, 0.6f));
}

TEST_F(Hud, AFreshInstallStartsOpaque) {
  pref::writeFirstRunDefaults(e.prefs());
  Built hud = build();
  // The fallback of -1 would give away a key that was never written, so 1.0 has to come from the
  // store.
  EXPECT_EQ(e.prefs().getFloat("Transparency", -1), 1.0f);
  EXPECT_EQ(hud.slider->value(), 1.0f);
  expectNear(hud.images[1]->color, Color(0.9f, 0.8f, 0.7f, 1));
}

// The control reads the store as every reader does: a key never written is
// 0.0 or "", so without the first-run keys nothing counts as the first time.
TEST_F(Hud, NeverWrittenKeysReadAsZeroAndEmpty) {
  Built hud = build();
  EXPECT_EQ(hud.slider->value(), 0.0f);
  expectNear(hud.images[1]->color, Color(0.9f, 0.8f, 0.7f, 0));
  EXPECT_FALSE(hud.slider->object().activeSelf());
  // Building the hud does not create the key either, so the first showing is not marked as done.
  EXPECT_FALSE(e.prefs().hasKey("TransparencyFirstTime"));
}

// No time passes between setValue and the checks, so the colours must be set directly, without a
// tween; that is also why they are compared exactly.
TEST_F(Hud, MovingTheSliderSetsEveryListedAlphaAtOnceAndStoresIt) {
  Built hud = build();
  hud.slider->setValue(0.3f);
  EXPECT_EQ(e.prefs().getFloat("Transparency"), 0.3f);
  EXPECT_EQ(hud.slider->value(), 0.3f);
  EXPECT_EQ(hud.images[0]->color, Color(0.1f, 0.2f, 0.3f, 0.3f));
  EXPECT_EQ(hud.images[1]->color, Color(0.9f, 0.8f, 0.7f, 0.3f));
  EXPECT_EQ(hud.texts[0]->color, Color(0.5f, 1, 0, 0.3f));
  h.restart();
  // The member e was bound before the restart, so the engine is asked for again here.
  EXPECT_EQ(h.engine().prefs().getFloat("Transparency"), 0.3f) << "kept across a restart";
}

}  // namespace
