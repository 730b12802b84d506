/*
 * Builds the object that holds the game's effect sounds: a root with two child sources routed to
 * the effects mixer group, and a controller on it that is wired to those sources, the mixer groups
 * and the effect clips.
 */
#include "content/assets/audio_setup.h"

#include "content/assets/sounds.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "presentation/AudioController.h"

namespace ov::content {

namespace {

AudioSource& addEffectSource(Engine& engine, SceneObject& parent, const char* name, AudioClipPtr clip) {
  AudioSystem& audio = AudioSystem::of(engine);
  SceneObject& obj = engine.createObject(name, &parent.transform());
  return obj.addWith<AudioSource>([&](AudioSource& s) {
    s.clip = std::move(clip);
    s.outputAudioMixerGroup = &audio.sfxGroup();
  });
}

}  // namespace

const std::vector<std::string>& effectSoundNames() {
  // Names the same clips that addAudioController fetches; a clip added there needs its name here
  // too, or it is not made ahead.
  static const std::vector<std::string> names{"BtnClick", "TrailerAttach", "Achievement", "Error", "Transition", "Alert"};
  return names;
}

SceneObject& addAudioController(Engine& engine) {
  AudioSystem& audio = AudioSystem::of(engine);
  SceneObject& root = engine.createObject("AudioController");
  // Starts without a clip, unlike the click source, whose clip is fixed here.
  AudioSource& sfx = addEffectSource(engine, root, "SfxSource", nullptr);
  AudioSource& click = addEffectSource(engine, root, "BtnClickSource", sounds::clip("BtnClick"));
  root.addWith<AudioController>([&](AudioController& c) {
    c.MasterAMG = &audio.masterGroup();
    c.MusicAMG = &audio.musicGroup();
    c.SfxAMG = &audio.sfxGroup();
    c.SFX_AudioSource = &sfx;
    c.BtnClick_AudioSource = &click;
    c.TrailerAttachClip = sounds::clip("TrailerAttach");
    c.AchievementClip = sounds::clip("Achievement");
    c.ErrorClip = sounds::clip("Error");
    c.TransitionClip = sounds::clip("Transition");
    c.AlertClip = sounds::clip("Alert");
  });
  return root;
}

}  // namespace ov::content
