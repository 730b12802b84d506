/*
 * Checks how named sound effects and button clicks share two audio sources, and how stored volumes
 * reach the mixer. The fixture loads a scene that builds the controller; the tests then play
 * sounds or store volumes, run some frames, and read the sources, the mixer or the captured
 * samples. Time moves only through the harness, so a clip's position and end depend on the frames
 * asked for. The last test goes without the scene and its sources.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/audio_setup.h"
#include "content/assets/sounds.h"
#include "platform/audio.h"
#include "presentation/AudioController.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

struct AudioControllerFixture : ::testing::Test {
  Harness h;
  Engine& e = h.engine();
  AudioSystem& audio = AudioSystem::of(e);
  AudioController* controller = nullptr;

  // Capture starts last, once the controller is known to exist; a failed assertion here ends SetUp
  // early, and gtest then skips the test body.
  void SetUp() override {
    e.registerScene("Boot", [](Engine& en) { content::addAudioController(en); });
    e.loadSceneNow("Boot");
    controller = AudioController::instance();
    ASSERT_NE(controller, nullptr);
    audio.startCapture();
  }
  AudioSource& sfx() { return *controller->SFX_AudioSource; }
  AudioSource& click() { return *controller->BtnClick_AudioSource; }
};

TEST_F(AudioControllerFixture, ANewEffectCutsTheSoundingOneAndStartsFromTheBeginning) {
  controller->PlaySFX("Error");
  h.frames(6);
  ASSERT_TRUE(sfx().isPlaying());
  EXPECT_EQ(sfx().clip, controller->ErrorClip);
  controller->PlaySFX("Achievement");
  EXPECT_EQ(sfx().clip, controller->AchievementClip);
  EXPECT_TRUE(sfx().isPlaying());
  EXPECT_EQ(sfx().time(), 0);
  EXPECT_EQ(audio.playingCount(), 1u);  // one effect at a time
}

TEST_F(AudioControllerFixture, EveryNameSelectsItsClip) {
  // Pairs a name with the controller's clip field as a member pointer, so the loop can check the
  // same clip from both sides: the field and the sound table.
  const std::pair<const char*, AudioClipPtr AudioController::*> rows[] = {
      {"Transition", &AudioController::TransitionClip}, {"Achievement", &AudioController::AchievementClip},
      {"Error", &AudioController::ErrorClip},           {"TrailerAttach", &AudioController::TrailerAttachClip},
      {"Alert", &AudioController::AlertClip}};
  for (auto& [name, field] : rows) {
    controller->PlaySFX(name);
    EXPECT_EQ(sfx().clip, controller->*field) << name;
    EXPECT_TRUE(sfx().isPlaying()) << name;
    EXPECT_EQ(sfx().clip, sounds::clip(name)) << name;
  }
}

TEST_F(AudioControllerFixture, ClickStopsTheEffectButPlayButtonClickLeavesItSounding) {
  controller->PlaySFX("Achievement");
  h.frames(3);
  controller->PlaySFX("BtnClick");
  EXPECT_FALSE(sfx().isPlaying());
  EXPECT_TRUE(click().isPlaying());
  EXPECT_EQ(click().clip, sounds::clip("BtnClick"));
  EXPECT_EQ(sfx().clip, controller->AchievementClip);  // not played again, clip kept

  controller->PlaySFX("Achievement");
  h.frames(3);
  controller->PlayButtonClick();
  EXPECT_TRUE(sfx().isPlaying());
  // A position past zero shows the effect ran on; had the click restarted it, this would read 0.
  EXPECT_GT(sfx().time(), 0);
  EXPECT_TRUE(click().isPlaying());
}

TEST_F(AudioControllerFixture, AnUnknownOrMiscasedNameReplaysTheLastClip) {
  controller->PlaySFX("Error");
  // A second outlasts the Error clip, which the assertion confirms, so the playing seen below
  // comes from a replay.
  h.seconds(1.0);
  ASSERT_FALSE(sfx().isPlaying());
  for (const char* name : {"transition", "Horn", ""}) {
    controller->PlaySFX(name);
    EXPECT_EQ(sfx().clip, controller->ErrorClip) << name;
    EXPECT_TRUE(sfx().isPlaying()) << name;
    EXPECT_EQ(sfx().time(), 0) << name;
  }
  EXPECT_FALSE(click().isPlaying());
}

TEST_F(AudioControllerFixture, ASecondControllerInALaterSceneIsDestroyedOnCreation) {
  e.registerScene("Home", [](Engine& en) {
    content::addAudioController(en);
    en.createObject("HomeThing");
  });
  e.loadSceneNow("Home");
  EXPECT_EQ(AudioController::instance(), controller);
  EXPECT_EQ(e.findObjectsOfType<AudioController>(true).size(), 1u);
  EXPECT_NE(e.find("HomeThing"), nullptr);
  h.frames(1);
  controller->PlaySFX("Transition");  // the survivor still has its sources
  EXPECT_TRUE(sfx().isPlaying());
}

TEST_F(AudioControllerFixture, FirstFrameAppliesTheStoredVolumesOnce) {
  // The scene was built before these were stored; the first frame reads them.
  e.prefs().setFloat("MasterVolume", -3);
  e.prefs().setFloat("MusicVolume", -15);
  h.frames(1);
  // Start at 1, which none of the checks expects, so a parameter the mixer did not fill in would
  // show.
  float master = 1, music = 1, sfxDb = 1;
  audio.mixer().getFloat("MasterEx", master);
  audio.mixer().getFloat("MusicEx", music);
  audio.mixer().getFloat("SfxEx", sfxDb);
  EXPECT_EQ(master, -3);
  EXPECT_EQ(music, -15);
  EXPECT_EQ(sfxDb, 0);  // missing key reads as 0
  e.prefs().setFloat("MusicVolume", -40);
  h.frames(2);
  audio.mixer().getFloat("MusicEx", music);
  EXPECT_EQ(music, -15);  // not re-read
}

TEST_F(AudioControllerFixture, OnFirstStartMusicSounds15DecibelsBelowEffects) {
  e.prefs().setFloat("MasterVolume", 0);
  e.prefs().setFloat("MusicVolume", -15);
  e.prefs().setFloat("SfxVolume", 0);
  h.frames(1);
  auto& music = e.createObject("Music").addWith<AudioSource>([&](AudioSource& s) {
    // The same clip as the effect below, so the loudness of the recording itself cancels out in
    // the ratio.
    s.clip = controller->TransitionClip;
    s.outputAudioMixerGroup = controller->MusicAMG;
  });
  // The extra tenth of a second lets the first sound end before the capture is cleared, keeping it
  // out of the second recording.
  const double seconds = controller->TransitionClip->length() + 0.1;
  audio.clearCaptured();
  music.play();
  h.seconds(seconds);
  const double musicRms = rmsOf(audio.captured());
  audio.clearCaptured();
  controller->PlaySFX("Transition");
  h.seconds(seconds);
  const double sfxRms = rmsOf(audio.captured());
  ASSERT_GT(musicRms, 0);
  // An amplitude ratio in decibels is 20 times its base-10 logarithm: effects with about 5.62
  // times the music's RMS give 20 * 0.75 = 15.
  EXPECT_NEAR(20 * std::log10(sfxRms / musicRms), 15.0, 0.1);
}

TEST(AudioControllerFallbackTest, InstanceWithoutSourcesPlaysNothingAndNeverFails) {
  Harness h;
  // With no scene loaded, Instance() makes the controller itself and returns that same one on
  // later calls. Playing must pass over its missing sources without logging an error.
  AudioController& bare = AudioController::Instance();
  EXPECT_EQ(bare.object().name(), "AudioController");
  EXPECT_TRUE(bare.object().keptAcrossScenes());
  EXPECT_EQ(&AudioController::Instance(), &bare);
  h.frames(1);  // first frame without mixer groups
  for (const char* name : {"Transition", "BtnClick", "Achievement", "Error", "TrailerAttach", "Alert", "other"})
    bare.PlaySFX(name);
  bare.PlayButtonClick();
  h.frames(1);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
  EXPECT_EQ(AudioSystem::of(h.engine()).playingCount(), 0u);
}

}  // namespace
