/*
 * Applies the three saved volumes on the first frame and plays short effects by name. Clicks have
 * their own source, while the other effects share one, so a new effect replaces the last.
 */
#include "presentation/AudioController.h"

#include "state/PrefKeys.h"

namespace ov {

AudioController& AudioController::Instance() { return Singleton<AudioController>::Instance("AudioController"); }

void AudioController::onCreate() { claimInstance(); }

void AudioController::onFirstFrame() {
  applyVolume(MasterAMG, "MasterEx", pref::kMasterVolume);
  applyVolume(MusicAMG, "MusicEx", pref::kMusicVolume);
  applyVolume(SfxAMG, "SfxEx", pref::kSfxVolume);
}

// The stored value is already in decibels: it goes into the mixer unchanged.
void AudioController::applyVolume(AudioMixerGroup* group, const char* parameter, const char* preferenceKey) {
  if (!group) return;  // a bare controller has no mixer
  // A volume that was never saved falls back to 0 dB, which leaves the level unchanged.
  group->audioMixer().setFloat(parameter, engine().prefs().getFloat(preferenceKey, 0.0f));
}

void AudioController::PlaySFX(const std::string& SfxName) {
  // Runs before the name is checked, so even a click requested here silences the current effect.
  if (AudioSource* sfx = SFX_AudioSource.get(); sfx && sfx->isPlaying()) sfx->stop();
  if (SfxName == "Transition") return playEffect(TransitionClip);
  if (SfxName == "BtnClick") {
    if (AudioSource* click = BtnClick_AudioSource.get()) click->play();
    return;
  }
  if (SfxName == "Achievement") return playEffect(AchievementClip);
  if (SfxName == "Error") return playEffect(ErrorClip);
  if (SfxName == "TrailerAttach") return playEffect(TrailerAttachClip);
  if (SfxName == "Alert") return playEffect(AlertClip);
  if (AudioSource* sfx = SFX_AudioSource.get()) sfx->play();  // whatever clip it last held
}

void AudioController::PlayButtonClick() {
  if (AudioSource* click = BtnClick_AudioSource.get()) click->play();
}

void AudioController::playEffect(const AudioClipPtr& clip) {
  AudioSource* sfx = SFX_AudioSource.get();
  if (!sfx) return;
  // The clip stays on the source afterwards, which is what an unknown name in PlaySFX replays.
  sfx->clip = clip;
  sfx->play();
}

}  // namespace ov
