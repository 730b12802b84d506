/*
 * Opens an SDL output device whose callback fetches each block of samples from the engine's
 * AudioSystem. open() sets the system up while the device is still paused, and the destructor ends
 * the callback before it detaches the system. The device keeps a reference to the system, so it
 * must be destroyed before the engine.
 */
#include "app/audio_device.h"

#include <SDL2/SDL.h>

#include "platform/audio.h"

namespace ov::app {

namespace {

constexpr int kChannels = 2;
constexpr Uint16 kBlockFrames = 512;  // about 11 ms at 48 kHz

void pull(void* user, Uint8* stream, int bytes) {
  auto& system = *static_cast<AudioSystem*>(user);
  // SDL counts bytes and the mixer frames: a stereo float frame takes 8 bytes, so 4096 bytes make
  // 512 frames.
  system.mixInto(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kChannels));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Engine& engine) {
  AudioSystem& system = AudioSystem::of(engine);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine.log().warning(std::string("no sound: cannot start the audio system: ") + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioSystem::kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBlockFrames;
  want.callback = pull;
  want.userdata = &system;
  SDL_AudioSpec got{};
  // Only the rate may differ from the request; SDL converts format and channel count itself, which
  // keeps the cast in pull() valid.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    engine.log().warning(std::string("no sound: cannot open an audio device: ") + SDL_GetError());
    // No AudioDevice exists yet to balance the start above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The callback is not running yet (devices open paused): safe to set the rate.
  system.setOutputRate(got.freq);
  system.stopCapture();
  system.setDeviceAttached(true);
  SDL_PauseAudioDevice(id, 0);
  engine.log().info("sound: " + std::string(SDL_GetCurrentAudioDriver()) + " at " + std::to_string(got.freq) + " Hz");
  return std::unique_ptr<AudioDevice>(new AudioDevice(system, id, got.freq));
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(id_);  // returns once the callback has finished
  system_.setDeviceAttached(false);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace ov::app
