#pragma once
// The one place the game's short sound effects are played from by name, and
// the owner of the three volume channels at start-up. Lives from the first
// scene that holds it to the end of the process.
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace ov {

class AudioController : public Singleton<AudioController> {
 public:
  // Scene data.
  AudioMixerGroup* MasterAMG = nullptr;  // its mixer carries "MasterEx"
  AudioMixerGroup* MusicAMG = nullptr;   // "MusicEx"
  AudioMixerGroup* SfxAMG = nullptr;     // "SfxEx"
  Ref<AudioSource> SFX_AudioSource;      // every named effect but the click, one at a time
  Ref<AudioSource> BtnClick_AudioSource; // holds the click; code never changes its clip
  AudioClipPtr TrailerAttachClip;
  AudioClipPtr AchievementClip;
  AudioClipPtr ErrorClip;
  AudioClipPtr TransitionClip;
  AudioClipPtr AlertClip;

  // The live controller; a bare one on a new "AudioController" object when
  // none exists. A bare controller has no sources, so it plays nothing.
  static AudioController& Instance();

  void onCreate() override;
  void onFirstFrame() override;

  // "Transition", "BtnClick", "Achievement", "Error", "TrailerAttach",
  // "Alert"; any other name replays the effect source's last clip. Every call
  // first cuts off the effect that is still sounding.
  void PlaySFX(const std::string& SfxName);
  // Plays the click alone, leaving any sounding effect alone.
  void PlayButtonClick();

 private:
  void playEffect(const AudioClipPtr& clip);
  void applyVolume(AudioMixerGroup* group, const char* parameter, const char* preferenceKey);
};

}  // namespace ov
