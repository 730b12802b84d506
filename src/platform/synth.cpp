/*
 * Builds sounds sample by sample in memory: oscillators and noise give a raw signal, envelopes and
 * filters shape it, and Track mixes it into a buffer of floats. The tone, bell, noise and thump
 * methods write through add, which sums into the buffer and, on a looping track, wraps past its
 * end. Filters, echo, fades and scaling then rework that buffer in place, so they affect only what
 * was added before them. Nothing here clips, and mixed samples may go beyond 1 until normalize is
 * called.
 */
#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ov::synth {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Smooths the jump of a naive saw or square at its discontinuity.
double polyBlep(double t, double dt) {
  // t is the phase in 0..1 and dt the phase step per sample. The correction runs from -1 up to 0
  // in the step after the jump and from 0 up to 1 in the step before it, so a saw passes through 0
  // instead of leaping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::next(double hz) {
  const double dt = hz / rate_;
  double value = 0;
  switch (wave_) {
    case Wave::Sine: value = std::sin(kTau * phase_); break;
    case Wave::Saw: value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt); break;
    // A triangle's harmonics fall off fast enough that the naive shape does not alias audibly.
    case Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase_ - 0.5); break;
    case Wave::Square:
      // A square jumps up at phase 0 and down at 0.5, so it needs two corrections of opposite
      // sign, the second read half a cycle away.
      value = phase_ < 0.5 ? 1.0 : -1.0;
      value += polyBlep(phase_, dt);
      value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
      break;
  }
  // Phase is accumulated rather than computed from time, so hz may change on each call without a
  // click. The value returned belongs to the phase before this step.
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value);
}

float Noise::next() {
  // A 32-bit xorshift: the same starting state repeats the same noise. A state of 0 would stay 0
  // and give a constant -1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Adsr::at(double t, double held) const {
  if (t < 0) return 0;
  auto sustained = [&](double s) {
    if (s < attack) return attack > 0 ? s / attack : 1.0;
    s -= attack;
    if (s < decay) return 1.0 - (1.0 - sustain) * (decay > 0 ? s / decay : 1.0);
    return sustain;
  };
  if (t < held) return static_cast<float>(sustained(t));
  // Release starts from the level reached when the note ended, not from sustain. With a 0.1 s
  // attack and a note held 0.05 s it falls from 0.5, without a jump.
  const double level = sustained(held);
  const double r = t - held;
  // Returning here also keeps a release of 0 out of the division below.
  if (r >= release) return 0;
  return static_cast<float>(level * (1.0 - r / release));
}

Biquad::Biquad(Kind kind, int sampleRate, double hz, double q) : kind_(kind), rate_(sampleRate) { set(hz, q); }

void Biquad::set(double hz, double q) {
  // Kept below half the sample rate, where the filter formulas break down; at 48000 the highest
  // cutoff is 21600. Only coefficients change in this method, so a running filter can be retuned
  // without losing its history. q must not be 0.
  hz = std::clamp(hz, 10.0, rate_ * 0.45);
  const double w = kTau * hz / rate_;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (kind_) {
    case Kind::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
    case Kind::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
    case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  const double a0 = 1 + alpha;
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values move first; the other order would overwrite x1_ and y1_ before they are copied.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

OnePole::OnePole(int sampleRate, double hz)
    : a_(static_cast<float>(1.0 - std::exp(-kTau * hz / sampleRate))) {}

float OnePole::process(float x) {
  // Closes the fraction a_ of the gap to the input on each sample. 1000 Hz at 48000 gives a_ of
  // about 0.12.
  y_ += a_ * (x - y_);
  return y_;
}

// Note 69 is 440 Hz and 12 notes double it, so 81 is 880 Hz.
double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

size_t framesOf(double seconds, int sampleRate) {
  // Negative times become 0 before the cast, since converting a negative double to size_t is
  // undefined.
  return static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate)));
}

void Track::add(size_t frame, float value) {
  if (frame >= samples.size()) {
    // Without wrap, sound past the end is dropped. With it, frame 1003 of a 1000-sample loop lands
    // on 3; the empty check avoids a modulo by zero.
    if (!wrap || samples.empty()) return;
    frame %= samples.size();
  }
  samples[frame] += value;
}

void Track::tone(double start, double held, double hz, Wave wave, const Adsr& env, float gain, double vibratoHz,
                 double vibratoDepth) {
  // Tones of different pitch start at different phases, so stacked reeds do
  // not line up into one spike.
  Oscillator osc(wave, sampleRate, std::fmod(hz * 0.6180339887, 1.0));
  const size_t first = framesOf(start, sampleRate);
  const size_t count = framesOf(env.length(held), sampleRate);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // Vibrato swings the pitch by its depth as a fraction: 440 Hz at depth 0.01 moves between
    // 435.6 and 444.4.
    const double f = hz * (1.0 + vibratoDepth * std::sin(kTau * vibratoHz * t));
    add(first + i, osc.next(f) * env.at(t, held) * gain);
  }
}

void Track::bell(double start, double hz, double decaySeconds, float gain) {
  // Partials of a small struck bell, each with its own decay.
  static constexpr double ratios[] = {1.0, 2.0, 2.76, 5.4};
  static constexpr double levels[] = {1.0, 0.45, 0.25, 0.1};
  const size_t first = framesOf(start, sampleRate);
  // After five decay times the slowest partial is down to e^-5, under 1%, so cutting it there is
  // barely heard.
  const size_t count = framesOf(decaySeconds * 5, sampleRate);
  for (int p = 0; p < 4; ++p) {
    const double f = hz * ratios[p];
    // Partials near or above half the sample rate would fold back as false low tones. At 48000 a
    // 5000 Hz bell loses its 27000 Hz partial.
    if (f >= sampleRate * 0.45) continue;
    const double decay = decaySeconds / (1.0 + p * 0.8);
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      const double attack = std::min(1.0, t / 0.002);
      add(first + i, static_cast<float>(std::sin(kTau * f * t) * std::exp(-t / decay) * attack * levels[p] * gain));
    }
  }
}

void Track::noiseBurst(double start, double seconds, double hz, double q, float gain, uint32_t seed, double decay) {
  Noise noise(seed);
  Biquad band(Biquad::Kind::BandPass, sampleRate, hz, q);
  const size_t first = framesOf(start, sampleRate);
  const size_t count = framesOf(seconds, sampleRate);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double env = decay > 0 ? std::exp(-t / decay) : 1.0;
    // Short ramps, 1 ms in and 5 ms out, keep the burst from clicking at its edges, even when
    // decay is 0 and the level is otherwise flat.
    env *= std::min(1.0, t / 0.001) * std::min(1.0, (seconds - t) / 0.005);
    add(first + i, band.process(noise.next()) * static_cast<float>(env) * gain);
  }
}

void Track::thump(double start, double seconds, double hz0, double hz1, float gain) {
  const size_t first = framesOf(start, sampleRate);
  const size_t count = framesOf(seconds, sampleRate);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double k = t / seconds;
    const double f = hz1 + (hz0 - hz1) * std::exp(-k * 6);
    // The pitch slides, so phase is summed step by step; sin(kTau * f * t) would bend it wrongly.
    // From 150 to 50 Hz it is already near 55 halfway through.
    phase += f / sampleRate;
    const double env = std::exp(-k * 5) * std::min(1.0, t / 0.001);
    add(first + i, static_cast<float>(std::sin(kTau * phase) * env * gain));
  }
}

namespace {

void filterTrack(Track& track, Biquad filter) {
  auto& s = track.samples;
  if (track.wrap) {
    // Warm the filter up on the end of the loop so the start joins it smoothly.
    const size_t warm = std::min(s.size(), framesOf(0.25, track.sampleRate));
    // The output is thrown away; only the filter's history is wanted. The samples stay unfiltered
    // until the pass below.
    for (size_t i = s.size() - warm; i < s.size(); ++i) filter.process(s[i]);
  }
  for (float& x : s) x = filter.process(x);
}

}  // namespace

void Track::lowPass(double hz, double q) { filterTrack(*this, Biquad(Biquad::Kind::LowPass, sampleRate, hz, q)); }
void Track::highPass(double hz, double q) { filterTrack(*this, Biquad(Biquad::Kind::HighPass, sampleRate, hz, q)); }

void Track::echo(double delaySeconds, float feedback, int taps) {
  // Taps read this copy, so echoes are not echoed again; feedback 0.5 gives levels 0.5, 0.25,
  // 0.125.
  const std::vector<float> dry = samples;
  const size_t n = dry.size();
  const size_t d = framesOf(delaySeconds, sampleRate);
  if (n == 0 || d == 0) return;
  float level = 1;
  for (int k = 1; k <= taps; ++k) {
    level *= feedback;
    const size_t offset = d * static_cast<size_t>(k);
    for (size_t i = 0; i < n; ++i) {
      // Reducing the offset first keeps the unsigned subtraction from going below zero: with n =
      // 1000, offset 1200 and i = 100 it reads sample 900.
      if (wrap) samples[i] += dry[(i + n - offset % n) % n] * level;
      else if (i >= offset) samples[i] += dry[i - offset] * level;
    }
  }
}

void Track::scale(float gain) {
  for (float& s : samples) s *= gain;
}

float Track::peak() const {
  float p = 0;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

void Track::normalize(float target) {
  const float p = peak();
  // A silent track is left alone, as its peak of 0 cannot be divided by. Quiet tracks are raised
  // as well as loud ones lowered.
  if (p > 0) scale(target / p);
}

void Track::fadeOut(double seconds) {
  const size_t n = std::min(samples.size(), framesOf(seconds, sampleRate));
  // Counts back from the end, so the last sample becomes exactly 0; with n = 4 the factors from
  // the end are 0, 0.25, 0.5, 0.75.
  for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Track::fadeIn(double seconds) {
  const size_t n = std::min(samples.size(), framesOf(seconds, sampleRate));
  for (size_t i = 0; i < n; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(n);
}

std::vector<float> interleave(const Track& left, const Track& right) {
  // The longer side is cut to the shorter, so each left sample has a right one.
  const size_t n = std::min(left.samples.size(), right.samples.size());
  std::vector<float> out(2 * n);
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = left.samples[i];
    out[2 * i + 1] = right.samples[i];
  }
  return out;
}

}  // namespace ov::synth
