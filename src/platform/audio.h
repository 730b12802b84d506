#pragma once
// Audio: clips of float PCM, audio sources on scene objects, a mixer with
// groups and exposed decibel parameters, and the system that turns them into
// sound.
//
// Threads: everything here is used on the main thread, except
// AudioSystem::mixInto, which the audio device calls from its own thread. At
// the end of every frame the system publishes an immutable snapshot of what
// is sounding (clip, start serial, gain, pitch, loop per voice); render mixes
// only from the latest snapshot and keeps its own play cursors, so it never
// reads a source or the mixer. Without a device (headless, tests) the system
// can render each frame's worth of sound into a capture buffer instead.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ov {

// Immutable PCM: interleaved float samples in [-1, 1].
struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  int channels = 1;  // 1 (mono) or 2 (stereo)
  std::vector<float> samples;

  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

AudioClipPtr makeClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

// Writes 16-bit PCM WAV (for listening to and measuring clips). False on an
// I/O failure.
bool writeWav(const std::string& path, const AudioClip& clip);

class AudioMixer;

// A bus of the mixer: its volume (attenuation in dB) applies to every source
// routed to it and to every group under it.
class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(mixer), name_(std::move(name)), parent_(parent) {}
  AudioMixer& audioMixer() const { return mixer_; }
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  void setVolumeDb(float db) { volumeDb_ = db; }
  // The linear gain of this group times that of every group above it.
  float chainGain() const;

 private:
  AudioMixer& mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
};

// 10^(dB/20).
float decibelsToGain(float db);
float gainToDecibels(float gain);

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer") : name_(std::move(name)) {}
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  AudioMixerGroup& addGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* findGroup(const std::string& name) const;
  // Makes the volume of `group` settable under `parameter`.
  void exposeVolume(const std::string& parameter, AudioMixerGroup& group);

  // Sets an exposed parameter in dB. False (and nothing changes) when no
  // parameter has that name.
  bool setFloat(const std::string& parameter, float db);
  bool getFloat(const std::string& parameter, float& db) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*> exposed_;
};

class AudioSystem;

// Plays one clip at a time. Stops when its object becomes inactive, when the
// component is disabled and when it is destroyed. Playback runs in real time
// (a time scale of 0 does not pause it).
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;  // plays each time it becomes enabled and active
  float volume = 1;          // linear, 0..1
  float pitch = 1;           // playback rate; values below 0 count as 0
  AudioMixerGroup* outputAudioMixerGroup = nullptr;  // none: straight to the output

  ~AudioSource() override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Plays the clip from its start (restarts it if it is already playing).
  // Does nothing without a clip or while the source is not active and enabled.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // How many times play() has started the clip.
  uint64_t playCount() const { return serial_; }
  // Seconds into the clip.
  double time() const;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
  uint64_t id_ = 0;
  uint64_t serial_ = 0;  // counts plays: the renderer restarts on a new one
  bool playing_ = false;
  double position_ = 0;  // in clip frames
};

// What the renderer needs of one sounding source.
struct VoiceState {
  uint64_t id = 0;
  uint64_t serial = 0;
  AudioClipPtr clip;
  float gain = 1;
  float step = 1;  // clip frames per output frame
  bool loop = false;
};

struct MixSnapshot {
  uint64_t version = 0;
  std::vector<VoiceState> voices;  // sorted by id
};

// Mixes snapshots into interleaved stereo float. Owned by whoever renders
// (the device thread or the main thread in offline mode), never shared.
class AudioRenderer {
 public:
  explicit AudioRenderer(int outputRate);
  int outputRate() const { return outputRate_; }
  // Adds `frames` frames of the snapshot's voices to `out` (2 x frames
  // floats, cleared first) and moves the cursors on.
  void render(const MixSnapshot& snapshot, float* out, int frames);

 private:
  struct Cursor {
    uint64_t id = 0;
    uint64_t serial = 0;
    double position = 0;
    float gain = 0;
    bool finished = false;
  };
  void renderVoice(const VoiceState& voice, Cursor& cursor, float* out, int frames);
  int outputRate_;
  std::vector<Cursor> cursors_, nextCursors_;
};

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kDefaultRate = 48000;

  // The engine's audio system, added on first use.
  static AudioSystem& of(Engine& engine);

  explicit AudioSystem(Engine& engine, int outputRate = kDefaultRate);
  ~AudioSystem() override;

  // The mixer every scene uses: Master, with Music and Sfx under it; their
  // volumes are exposed as "MasterEx", "MusicEx" and "SfxEx".
  AudioMixer& mixer() { return mixer_; }
  AudioMixerGroup& masterGroup() { return *mixer_.findGroup("Master"); }
  AudioMixerGroup& musicGroup() { return *mixer_.findGroup("Music"); }
  AudioMixerGroup& sfxGroup() { return *mixer_.findGroup("Sfx"); }

  int outputRate() const { return outputRate_.load(); }
  // The device's actual rate, set before it starts pulling.
  void setOutputRate(int rate);

  // Offline mode: every frame renders the frame's unscaled time worth of
  // sound into the capture buffer (interleaved stereo).
  void startCapture();
  void stopCapture() { capturing_ = false; }
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }

  // Device side: mixes the latest published snapshot. Only one thread may
  // call it; it never blocks on the main thread.
  void mixInto(float* out, int frames);
  void setDeviceAttached(bool attached) { deviceAttached_ = attached; }

  // Main thread: builds and publishes the snapshot (done every end of frame).
  void publish();
  size_t playingCount() const;

  void endFrame() override;

  // Used by AudioSource.
  void add(AudioSource& source);
  void remove(AudioSource& source);

 private:
  void advanceSources(int64_t outputFrames);
  int64_t framesForThisFrame(float unscaledDeltaTime);
  float stepOf(const AudioSource& source) const;

  Engine& engine_;
  AudioMixer mixer_{"Main"};
  std::atomic<int> outputRate_;
  std::vector<AudioSource*> sources_;  // sorted by id
  uint64_t nextId_ = 1;
  uint64_t nextVersion_ = 1;
  double frameRemainder_ = 0;

  // Hand-over to the rendering thread: the main thread swaps a new snapshot
  // into `pending_`; the renderer swaps it out under try_lock. Old snapshots
  // are freed on the main thread, when the next one replaces them.
  std::mutex handOver_;
  std::shared_ptr<MixSnapshot> pending_;
  std::shared_ptr<MixSnapshot> rendering_;  // touched by the rendering thread only
  std::unique_ptr<AudioRenderer> renderer_;  // likewise
  bool deviceAttached_ = false;
  bool capturing_ = false;
  std::vector<float> captured_;
};

// Levels of an interleaved stereo buffer, for tests and tools.
double rmsOf(const std::vector<float>& interleaved, size_t firstFrame = 0, size_t frames = SIZE_MAX);
double peakOf(const std::vector<float>& interleaved);

}  // namespace ov
