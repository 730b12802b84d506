#pragma once
// The sound card: an SDL2 audio device that pulls the mix from the engine's
// audio system on SDL's audio thread.
#include <cstdint>
#include <memory>

namespace ov {
class Engine;
class AudioSystem;
}

namespace ov::app {

class AudioDevice {
 public:
  // Opens the default output (48 kHz stereo float, or the rate the device
  // offers) and starts it. Without a usable device the reason is logged and
  // null comes back: the game then runs silent.
  static std::unique_ptr<AudioDevice> open(Engine& engine);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  int rate() const { return rate_; }

 private:
  AudioDevice(AudioSystem& system, uint32_t id, int rate) : system_(system), id_(id), rate_(rate) {}
  AudioSystem& system_;
  uint32_t id_;
  int rate_;
};

}  // namespace ov::app
