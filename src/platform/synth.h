#pragma once
// A small synthesizer for making the game's sounds in code: oscillators,
// noise, envelopes, filters and a few helpers to lay notes into a buffer.
// Everything is deterministic (seeded noise), so a clip is the same on every
// start.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov::synth {

enum class Wave { Sine, Triangle, Saw, Square };

// Band-limited oscillator (polyBLEP edges on saw and square).
class Oscillator {
 public:
  Oscillator(Wave wave, int sampleRate, double phase = 0) : wave_(wave), rate_(sampleRate), phase_(phase) {}
  float next(double hz);

 private:
  Wave wave_;
  int rate_;
  double phase_;
};

// White noise in [-1, 1] from a fixed seed.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1) {}
  float next();

 private:
  uint32_t state_;
};

// Attack, decay to a sustain level, hold, release; times in seconds.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  // Level at `t` seconds into a note held for `held` seconds.
  float at(double t, double held) const;
  double length(double held) const { return held + release; }
};

// Resonant two-pole filter (RBJ biquad).
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, int sampleRate, double hz, double q = 0.707);
  void set(double hz, double q);
  float process(float x);

 private:
  Kind kind_;
  int rate_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole smoothing low-pass, cheap for rumble and envelopes of noise.
class OnePole {
 public:
  OnePole(int sampleRate, double hz);
  float process(float x);

 private:
  float a_, y_ = 0;
};

double noteHz(int midiNote);
size_t framesOf(double seconds, int sampleRate);

// A mono buffer with helpers to lay sound into it.
struct Track {
  int sampleRate;
  std::vector<float> samples;
  bool wrap = false;  // tails past the end fold back to the start (for loops)

  Track(int rate, double seconds, bool wrapAround = false)
      : sampleRate(rate), samples(framesOf(seconds, rate), 0.0f), wrap(wrapAround) {}
  void add(size_t frame, float value);
  // One note: oscillator at `hz` shaped by `env`, held for `held` seconds.
  void tone(double start, double held, double hz, Wave wave, const Adsr& env, float gain, double vibratoHz = 0,
            double vibratoDepth = 0);
  // A bell or chime: a few decaying sine partials.
  void bell(double start, double hz, double decaySeconds, float gain);
  // Band-passed noise shaped by an exponential decay (hats, clicks, air).
  void noiseBurst(double start, double seconds, double hz, double q, float gain, uint32_t seed, double decay = 0);
  // A pitched drop (kick drum, thump): sine gliding from hz0 to hz1.
  void thump(double start, double seconds, double hz0, double hz1, float gain);
  // Filters the whole track (a looping track is filtered as a loop).
  void lowPass(double hz, double q = 0.707);
  void highPass(double hz, double q = 0.707);
  // Adds `taps` repeats of the track, each `delaySeconds` later and `feedback` quieter.
  void echo(double delaySeconds, float feedback, int taps = 4);
  void scale(float gain);
  void normalize(float peak);
  void fadeOut(double seconds);
  void fadeIn(double seconds);
  float peak() const;
};

// Interleaves two mono tracks of equal length.
std::vector<float> interleave(const Track& left, const Track& right);

}  // namespace ov::synth
