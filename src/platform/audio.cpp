/*
 * Turns playing sources into interleaved stereo sound. In endFrame the main thread copies what is
 * sounding into a snapshot, publishes it, and then advances its own estimate of the play
 * positions. mixInto picks up the newest snapshot and gives it to the renderer, which keeps
 * separate cursors matched to voices by id and serial. The two sides share only the pending
 * snapshot, guarded by a mutex, and the atomic output rate. Mixer groups affect the sound through
 * the gain computed at publishing time.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace ov {

// --- Clips -------------------------------------------------------------------

AudioClipPtr makeClip(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("clip '" + name + "': 1 or 2 channels");
  if (sampleRate <= 0) throw std::invalid_argument("clip '" + name + "': sample rate must be positive");
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->samples = std::move(samples);
  // Drops a trailing partial frame, so interleaved reads stay in bounds: 5 stereo samples become
  // 4, which is 2 frames.
  clip->samples.resize(clip->samples.size() - clip->samples.size() % channels);
  return clip;
}

namespace {

// Writes the lowest byte first whatever the machine's byte order: 0x0102 in two bytes goes out as
// 02, 01.
void putLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const std::string& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Two bytes per sample. The RIFF size below adds the 36 header bytes that follow that field, so
  // 100 samples give 200 data bytes and a RIFF size of 236.
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  putLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLE(out, 16, 4);
  putLE(out, 1, 2);  // PCM
  putLE(out, static_cast<uint32_t>(clip.channels), 2);
  putLE(out, static_cast<uint32_t>(clip.sampleRate), 4);
  putLE(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2), 4);
  putLE(out, static_cast<uint32_t>(clip.channels * 2), 2);
  putLE(out, 16, 2);
  out.write("data", 4);
  putLE(out, dataBytes, 4);
  for (float s : clip.samples) {
    // Clamping comes before the conversion because a louder sample would not fit 16 bits; 1.0
    // becomes 32767 and -1.0 becomes -32767.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    putLE(out, static_cast<uint16_t>(v), 2);
  }
  return static_cast<bool>(out.flush());
}

// --- Mixer -------------------------------------------------------------------

float decibelsToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// A gain of 0 gives minus infinity, which decibelsToGain turns back into 0.
float gainToDecibels(float gain) { return 20.0f * std::log10(gain); }

// Multiplies linear gains from this group up to the root, which equals adding the decibels: -20 dB
// under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
float AudioMixerGroup::chainGain() const {
  float gain = 1;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= decibelsToGain(g->volumeDb_);
  return gain;
}

AudioMixerGroup& AudioMixer::addGroup(const std::string& name, AudioMixerGroup* parent) {
  if (findGroup(name)) throw std::invalid_argument("mixer '" + name_ + "' already has a group '" + name + "'");
  if (parent && &parent->audioMixer() != this)
    throw std::invalid_argument("group '" + name + "' must sit under a group of the same mixer");
  // Groups are held by pointer, so their addresses survive growth of the vector; child groups,
  // exposed parameters and sources keep raw pointers to them.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, name, parent));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::findGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

void AudioMixer::exposeVolume(const std::string& parameter, AudioMixerGroup& group) {
  if (&group.audioMixer() != this) throw std::invalid_argument("parameter '" + parameter + "' names another mixer's group");
  exposed_[parameter] = &group;
}

bool AudioMixer::setFloat(const std::string& parameter, float db) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  it->second->setVolumeDb(db);
  return true;
}

bool AudioMixer::getFloat(const std::string& parameter, float& db) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  db = it->second->volumeDb();
  return true;
}

// --- Sources -----------------------------------------------------------------

AudioSource::~AudioSource() {
  if (system_) system_->remove(*this);
}

void AudioSource::onCreate() { AudioSystem::of(engine()).add(*this); }

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  // remove() clears system_, so the destructor does not unregister the source a second time.
  if (system_) system_->remove(*this);
}

void AudioSource::play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    engine().log().warning("cannot play the audio source on '" + object().name() + "': it is not active and enabled");
    return;
  }
  if (!system_) AudioSystem::of(engine()).add(*this);
  // The id stays the same across plays, so the new serial is what tells the renderer to start the
  // clip again.
  ++serial_;
  position_ = 0;
  playing_ = true;
}

void AudioSource::stop() {
  playing_ = false;
  position_ = 0;
}

// Converts clip frames to seconds: position 24000 in a 48000 Hz clip is 0.5.
double AudioSource::time() const {
  return clip && clip->sampleRate > 0 ? position_ / clip->sampleRate : 0.0;
}

// --- Renderer ----------------------------------------------------------------

AudioRenderer::AudioRenderer(int outputRate) : outputRate_(outputRate) {
  // Reserving space up front spares the rendering thread allocations while there are at most 128
  // voices.
  cursors_.reserve(128);
  nextCursors_.reserve(128);
}

void AudioRenderer::render(const MixSnapshot& snapshot, float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  // Voices and cursors are both sorted by id: match them in one pass. A voice
  // with a new serial starts again from the beginning.
  nextCursors_.clear();
  size_t c = 0;
  for (const VoiceState& voice : snapshot.voices) {
    while (c < cursors_.size() && cursors_[c].id < voice.id) ++c;
    Cursor cursor;
    // Both id and serial must match. A replayed source has the same id but a newer serial, so it
    // gets a fresh cursor at position 0.
    bool known = c < cursors_.size() && cursors_[c].id == voice.id && cursors_[c].serial == voice.serial;
    if (known) {
      cursor = cursors_[c];
    } else {
      cursor.id = voice.id;
      cursor.serial = voice.serial;
      // A new voice starts at its target gain, so its attack is not softened by the glide.
      cursor.gain = voice.gain;
    }
    renderVoice(voice, cursor, out, frames);
    nextCursors_.push_back(cursor);
  }
  // Only cursors of voices in this snapshot were copied, so those of stopped sources disappear
  // here. Swapping keeps both buffers' capacity for the next block.
  cursors_.swap(nextCursors_);
  // Limits the sum after mixing: two voices at 0.8 add up to 1.6 and come out as 1.0.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Resamples one voice by linear interpolation and adds it to the output. The position is
// fractional: at 2.25 the result is three quarters of frame 2 and one quarter of frame 3. A
// finished cursor stays silent until a new serial replaces it.
void AudioRenderer::renderVoice(const VoiceState& voice, Cursor& cursor, float* out, int frames) {
  const AudioClip& clip = *voice.clip;
  const int64_t length = clip.frames();
  if (cursor.finished || length == 0) return;
  const float* pcm = clip.samples.data();
  const bool stereo = clip.channels == 2;
  const double step = voice.step;
  double pos = cursor.position;
  // Gain changes glide over the block so a moved slider does not click.
  float gain = cursor.gain;
  // The step is added before a frame is mixed, so the last frame reaches the target: from 0 to 1
  // over 4 frames the gains are 0.25, 0.5, 0.75 and 1.
  const float gainStep = (voice.gain - cursor.gain) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    if (pos >= static_cast<double>(length)) {
      if (!voice.loop || step <= 0) {
        cursor.finished = true;
        break;
      }
      // Keeps the overshoot so that loops stay in time: position 10.5 in a 10-frame clip continues
      // at 0.5. The remainder also copes with a step longer than the whole clip.
      pos = std::fmod(pos, static_cast<double>(length));
    }
    const auto index = static_cast<int64_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(index));
    int64_t next = index + 1;
    // The last frame has no successor: a loop blends towards frame 0, while a single play repeats
    // the last frame rather than reading past the end.
    if (next >= length) next = voice.loop ? 0 : index;
    gain += gainStep;
    if (stereo) {
      const float l = pcm[2 * index] + (pcm[2 * next] - pcm[2 * index]) * frac;
      const float r = pcm[2 * index + 1] + (pcm[2 * next + 1] - pcm[2 * index + 1]) * frac;
      out[2 * i] += l * gain;
      out[2 * i + 1] += r * gain;
    } else {
      const float s = (pcm[index] + (pcm[next] - pcm[index]) * frac) * gain;
      out[2 * i] += s;
      out[2 * i + 1] += s;
    }
    pos += step;
  }
  cursor.position = pos;
  cursor.gain = voice.gain;
}

// --- System ------------------------------------------------------------------

AudioSystem& AudioSystem::of(Engine& engine) {
  if (auto* s = engine.system<AudioSystem>()) return *s;
  return engine.addSystem<AudioSystem>(engine);
}

AudioSystem::AudioSystem(Engine& engine, int outputRate) : engine_(engine), outputRate_(outputRate) {
  // Master comes first because the other two groups take it as their parent.
  auto& master = mixer_.addGroup("Master");
  auto& music = mixer_.addGroup("Music", &master);
  auto& sfx = mixer_.addGroup("Sfx", &master);
  mixer_.exposeVolume("MasterEx", master);
  mixer_.exposeVolume("MusicEx", music);
  mixer_.exposeVolume("SfxEx", sfx);
}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system; clearing their pointer keeps their destructors from calling
  // into it.
  for (auto* s : sources_) s->system_ = nullptr;
}

void AudioSystem::setOutputRate(int rate) {
  if (rate <= 0) throw std::invalid_argument("output rate must be positive");
  outputRate_ = rate;
}

void AudioSystem::startCapture() {
  if (deviceAttached_) throw std::logic_error("cannot capture while an audio device pulls the sound");
  capturing_ = true;
}

void AudioSystem::add(AudioSource& source) {
  // Adding a registered source again changes nothing, so it keeps its id and appears once in the
  // list.
  if (source.system_ == this) return;
  source.system_ = this;
  source.id_ = nextId_++;
  sources_.push_back(&source);  // ids grow, so the list stays sorted
}

void AudioSystem::remove(AudioSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it != sources_.end()) sources_.erase(it);
  source.system_ = nullptr;
}

float AudioSystem::stepOf(const AudioSource& source) const {
  // The rate ratio corrects for clips recorded at another rate: 44100 Hz played at 48000 Hz with
  // pitch 1 advances 0.91875 clip frames per output frame. A negative pitch becomes 0, so playback
  // never runs backwards.
  return static_cast<float>(source.clip->sampleRate) / static_cast<float>(outputRate()) * std::max(source.pitch, 0.0f);
}

size_t AudioSystem::playingCount() const {
  return static_cast<size_t>(std::count_if(sources_.begin(), sources_.end(), [](auto* s) { return s->playing_; }));
}

// Copies into the snapshot whatever the renderer needs, including shared ownership of the clip, so
// a source may change or vanish while the block is mixed. Sources are visited in id order, which
// the renderer's one-pass matching relies on.
void AudioSystem::publish() {
  auto snapshot = std::make_shared<MixSnapshot>();
  snapshot->version = nextVersion_++;
  for (AudioSource* s : sources_) {
    if (!s->playing_ || !s->clip || !s->alive()) continue;
    VoiceState v;
    v.id = s->id_;
    v.serial = s->serial_;
    v.clip = s->clip;
    v.gain = std::max(s->volume, 0.0f) * (s->outputAudioMixerGroup ? s->outputAudioMixerGroup->chainGain() : 1.0f);
    v.step = stepOf(*s);
    v.loop = s->loop;
    snapshot->voices.push_back(std::move(v));
  }
  {
    // The lock covers only a pointer swap; building the snapshot before it and freeing the old one
    // after it keep the renderer's try_lock from failing for long.
    std::lock_guard lock(handOver_);
    pending_.swap(snapshot);
  }
  // `snapshot` now holds the replaced one: it is freed here, on this thread.
}

void AudioSystem::mixInto(float* out, int frames) {
  if (frames <= 0) return;
  // If the main thread holds the lock, this block is mixed from the previous snapshot instead of
  // waiting.
  if (handOver_.try_lock()) {
    // After the swap, pending_ holds the older snapshot. The version test stops the next call from
    // swapping it back when nothing new has been published.
    if (pending_ && (!rendering_ || pending_->version > rendering_->version)) rendering_.swap(pending_);
    handOver_.unlock();
  }
  if (!renderer_ || renderer_->outputRate() != outputRate()) renderer_ = std::make_unique<AudioRenderer>(outputRate());
  static const MixSnapshot silence;
  // Before the first publish an empty snapshot is rendered, which still clears the output buffer.
  renderer_->render(rendering_ ? *rendering_ : silence, out, frames);
}

// Carries the fraction of a frame forward so that rounding does not build up into drift. At 48000
// Hz, a time of 0.0101 s is 484.8 frames: the first call returns 484 and keeps 0.8, and the second
// reaches 485.6 and returns 485.
int64_t AudioSystem::framesForThisFrame(float unscaledDeltaTime) {
  double exact = static_cast<double>(unscaledDeltaTime) * outputRate() + frameRemainder_;
  auto whole = static_cast<int64_t>(std::floor(exact));
  frameRemainder_ = exact - static_cast<double>(whole);
  return whole;
}

// Moves the main thread's positions by elapsed time, without asking the renderer. isPlaying() and
// time() rest on this estimate, so they also work when nothing is rendering.
void AudioSystem::advanceSources(int64_t outputFrames) {
  for (AudioSource* s : sources_) {
    if (!s->playing_ || !s->clip) continue;
    const double length = static_cast<double>(s->clip->frames());
    s->position_ += static_cast<double>(outputFrames) * stepOf(*s);
    if (s->position_ < length) continue;
    if (s->loop && length > 0) {
      s->position_ = std::fmod(s->position_, length);
    } else {
      s->playing_ = false;
      // An ended source is rewound, so time() reads 0 afterwards, and the next snapshot leaves it
      // out.
      s->position_ = 0;
    }
  }
}

void AudioSystem::endFrame() {
  int64_t frames = framesForThisFrame(engine_.time().unscaledDeltaTime);
  // Publishing comes before advancing, so a clip that starts and ends within this frame still
  // reaches a snapshot.
  publish();
  if (capturing_ && !deviceAttached_ && frames > 0) {
    size_t start = captured_.size();
    captured_.resize(start + 2 * static_cast<size_t>(frames));
    // Capture calls the device's mixing path on the main thread, so it runs only with no device
    // attached: the renderer and its snapshot belong to one thread at a time.
    mixInto(captured_.data() + start, static_cast<int>(frames));
  }
  advanceSources(frames);
}

// --- Measuring ---------------------------------------------------------------

double rmsOf(const std::vector<float>& interleaved, size_t firstFrame, size_t frames) {
  size_t total = interleaved.size() / 2;
  if (firstFrame >= total) return 0;
  // SIZE_MAX means "to the end" and is tested first, because adding firstFrame to it would wrap
  // around.
  size_t last = frames == SIZE_MAX ? total : std::min(total, firstFrame + frames);
  double sum = 0;
  for (size_t i = 2 * firstFrame; i < 2 * last; ++i) sum += static_cast<double>(interleaved[i]) * interleaved[i];
  // Both channels count as samples, so a constant 0.5 on left and right measures 0.5. An empty
  // range gives 0 instead of dividing by zero.
  size_t count = 2 * (last - firstFrame);
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

double peakOf(const std::vector<float>& interleaved) {
  float peak = 0;
  for (float s : interleaved) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace ov
