/*
 * Synthesises the game's sounds and music in code and hands them out by name. A catalogue maps
 * each name to the function that builds its clip and to whether it loops. Asking for a clip builds
 * it on first use and keeps the result in a shared registry, where later callers and other threads
 * find it. Building can also be started early on a worker, which goes through the same registry,
 * so no clip is built twice.
 */
#include "content/assets/sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include "platform/synth.h"
#include "platform/work_ahead.h"

namespace ov::sounds {

using namespace ov::synth;

namespace {

constexpr int kRate = 48000;
constexpr double kTau = 2 * std::numbers::pi;

// Levels inside an effect matter only relative to each other, because the finished track is scaled
// to the given peak here. The samples are moved out, so this must be the last use of the track.
AudioClipPtr mono(const std::string& name, Track& t, float peak) {
  t.normalize(peak);
  return makeClip(name, kRate, 1, std::move(t.samples));
}

// --- Interface effects --------------------------------------------------------

AudioClipPtr btnClick() {
  Track t(kRate, 0.07);
  t.thump(0, 0.05, 1900, 800, 0.8f);
  t.noiseBurst(0, 0.012, 4200, 1.5, 0.5f, 11, 0.003);
  t.fadeOut(0.01);
  return mono("BtnClick", t, 0.55f);
}

AudioClipPtr transition() {
  // A soft whoosh: noise through a band that sweeps up and back down.
  Track t(kRate, 0.55);
  Noise noise(23);
  Biquad band(Biquad::Kind::BandPass, kRate, 500, 1.2);
  const size_t n = t.samples.size();
  for (size_t i = 0; i < n; ++i) {
    const double k = static_cast<double>(i) / static_cast<double>(n);
    // The exponent 0.8 makes the sweep rise faster than it falls: the band starts at 500 Hz,
    // reaches 3100 Hz about 42% of the way through and returns to about 500 Hz.
    band.set(500 + 2600 * std::sin(std::numbers::pi * std::pow(k, 0.8)), 1.2);
    // Zero at the start and close to zero at the end, so the noise comes in and goes out without a
    // click.
    const double env = std::pow(std::sin(std::numbers::pi * k), 1.5);
    t.samples[i] = band.process(noise.next()) * static_cast<float>(env);
  }
  // Same rate and length as the main track, which lets the loop below add the two sample by
  // sample.
  Track shimmer(kRate, 0.55);
  shimmer.tone(0.05, 0.25, 1046.5, Wave::Sine, {0.12, 0.1, 0.6, 0.2}, 0.08f, 5, 0.004);
  for (size_t i = 0; i < n; ++i) t.samples[i] += shimmer.samples[i];
  return mono("Transition", t, 0.45f);
}

AudioClipPtr achievement() {
  Track t(kRate, 1.1);
  const int notes[] = {72, 76, 79, 84};  // C E G C, rising
  for (int i = 0; i < 4; ++i) {
    // Notes start 75 ms apart, and each is given a longer ring than the one before, from 0.18 up
    // to 0.33.
    t.bell(0.075 * i, noteHz(notes[i]), 0.18 + 0.05 * i, 0.5f);
    t.tone(0.075 * i, 0.06, noteHz(notes[i]), Wave::Triangle, {0.003, 0.05, 0.4, 0.15}, 0.25f);
  }
  t.bell(0.3, noteHz(91), 0.25, 0.2f);  // a sparkle on top
  // The echo comes after all notes are in, so it repeats the whole figure; the fade then also
  // covers the echoes.
  t.echo(0.11, 0.3f, 3);
  t.fadeOut(0.15);
  return mono("Achievement", t, 0.6f);
}

AudioClipPtr error() {
  Track t(kRate, 0.45);
  const Adsr env{0.005, 0.05, 0.7, 0.05};
  // Two notes falling by a fourth, 311.1 to 233.1 Hz, with a short gap between 0.12 and 0.17 s.
  t.tone(0.0, 0.12, 311.1, Wave::Square, env, 0.5f);
  t.tone(0.17, 0.18, 233.1, Wave::Square, env, 0.5f);
  t.lowPass(1400, 0.9);
  return mono("Error", t, 0.5f);
}

AudioClipPtr trailerAttach() {
  // Steel on steel: a low thump, the ring of the hitch, and the pin dropping in.
  Track t(kRate, 0.7);
  t.thump(0, 0.28, 140, 48, 1.0f);
  t.noiseBurst(0, 0.3, 2300, 9, 0.9f, 37, 0.07);
  t.bell(0.0, 410, 0.09, 0.35f);
  t.thump(0.11, 0.12, 260, 90, 0.45f);
  t.noiseBurst(0.11, 0.15, 3400, 10, 0.5f, 41, 0.035);
  t.lowPass(6000);
  t.fadeOut(0.1);
  return mono("TrailerAttach", t, 0.8f);
}

AudioClipPtr alert() {
  Track t(kRate, 0.9);
  const Adsr env{0.006, 0.02, 0.9, 0.03};
  // High and low alternate: 880 Hz at 0 and 0.4 s, 659.3 Hz at 0.2 and 0.6 s. Each is held 0.15 s,
  // which leaves a 50 ms gap before the next.
  for (int i = 0; i < 4; ++i) t.tone(0.2 * i, 0.15, i % 2 ? 659.3 : 880.0, Wave::Square, env, 0.4f);
  t.lowPass(2600, 0.8);
  return mono("Alert", t, 0.5f);
}

// --- Truck ----------------------------------------------------------------------

// A horn: detuned reeds, slightly sharp at the start, filtered by its bell.
AudioClipPtr horn(const std::string& name, std::vector<double> hz, double held, Wave wave, double brightness) {
  // The extra 0.2 s leaves room for the notes to die away after they are held.
  Track t(kRate, held + 0.2);
  const Adsr env{0.035, 0.08, 0.85, 0.12};
  for (double f : hz) {
    t.tone(0, held, f, wave, env, 0.35f, 6.0, 0.002);
    // The second reed is 0.4% sharp, so the pair beats slowly: at 185 Hz the difference is 0.74
    // Hz, about one swell in 1.35 s.
    t.tone(0, held, f * 1.004, wave, env, 0.2f);
  }
  t.lowPass(brightness, 1.1);
  t.highPass(90);
  return mono(name, t, 0.7f);
}

AudioClipPtr hornTune() {
  // Two chords, "dee-daa".
  Track t(kRate, 1.0);
  const Adsr env{0.02, 0.05, 0.9, 0.08};
  // Both chords are major thirds; the second is lower and held longer, and starts 60 ms after the
  // first is let go.
  for (double f : {440.0, 554.4}) t.tone(0, 0.32, f, Wave::Saw, env, 0.3f);
  for (double f : {370.0, 466.2}) t.tone(0.38, 0.45, f, Wave::Saw, env, 0.3f);
  t.lowPass(2200, 1.0);
  return mono("Horn4", t, 0.7f);
}

AudioClipPtr seatBeltChime() {
  // One soft ding a second; loop it while the warning lasts.
  Track t(kRate, 1.0, true);
  // The two bells are twelve semitones apart, so they blend into one note an octave deep.
  t.bell(0, noteHz(89), 0.22, 0.6f);
  t.bell(0, noteHz(77), 0.3, 0.3f);
  return mono("SeatBeltChime", t, 0.45f);
}

AudioClipPtr seatBeltClick() {
  Track t(kRate, 0.14);
  t.noiseBurst(0, 0.03, 3600, 5, 0.8f, 53, 0.006);
  t.thump(0, 0.03, 900, 400, 0.4f);
  // The second click, 45 ms after the first, is the stronger one, like a latch closing behind the
  // tongue.
  t.noiseBurst(0.045, 0.04, 2800, 6, 1.0f, 59, 0.008);
  t.thump(0.045, 0.04, 700, 300, 0.5f);
  return mono("SeatBeltClick", t, 0.6f);
}

AudioClipPtr indicator(const std::string& name, double hz) {
  Track t(kRate, 0.06);
  // Everything scales with hz, so tick and tock are the same sound at two pitches: 1500 puts the
  // noise at 3000, 1100 puts it at 2200.
  t.noiseBurst(0, 0.02, hz * 2, 3, 0.6f, 61, 0.004);
  t.thump(0, 0.025, hz, hz * 0.6, 0.6f);
  return mono(name, t, 0.45f);
}

AudioClipPtr handbrakeSqueal() {
  Track t(kRate, 0.75);
  const Adsr env{0.06, 0.2, 0.6, 0.3};
  t.tone(0, 0.4, 2150, Wave::Sine, env, 0.5f, 9, 0.012);
  // An octave over the main squeal with the same envelope and wobble, so the two move as one
  // sound; the noise below is centred on the main pitch.
  t.tone(0, 0.4, 4300, Wave::Sine, env, 0.12f, 9, 0.012);
  t.noiseBurst(0, 0.7, 2150, 12, 0.25f, 67, 0.3);
  return mono("HandbrakeSqueal", t, 0.4f);
}

AudioClipPtr airRelease() {
  // The "pssht" of the air brakes.
  Track t(kRate, 0.9);
  t.thump(0, 0.05, 500, 200, 0.3f);
  Noise noise(71);
  for (size_t i = 0; i < t.samples.size(); ++i) {
    const double s = static_cast<double>(i) / kRate;
    // Rises in a straight line over the first 10 ms, then decays to about 37% for every 0.25 s.
    // Some 3% is left at the end of the track, which the fade removes.
    const double env = std::min(1.0, s / 0.01) * std::exp(-s / 0.25);
    t.samples[i] += noise.next() * static_cast<float>(env) * 0.6f;
  }
  t.highPass(1800);
  t.lowPass(9000);
  t.fadeOut(0.1);
  return mono("AirRelease", t, 0.55f);
}

AudioClipPtr reversingBeeper() {
  Track t(kRate, 1.0, true);
  // The tone fills just under half of the one-second loop and the rest stays silent, which gives
  // one beep a second.
  t.tone(0, 0.48, 1150, Wave::Square, {0.005, 0.01, 0.9, 0.01}, 0.4f);
  t.lowPass(3000, 0.8);
  return mono("ReversingBeeper", t, 0.5f);
}

AudioClipPtr engineLoop() {
  // A six-cylinder four-stroke at kEngineLoopRpm: three firings per turn of
  // the crank. The loop holds a whole number of firings so it joins seamlessly.
  const double firingHz = kEngineLoopRpm / 60.0 * 3;
  const int firings = 45;
  // Derived from the firing count, not chosen: 45 firings are 15 turns of the crank, or 900 /
  // kEngineLoopRpm seconds. A change to the count should keep it a multiple of 3 to hold whole
  // turns.
  const double seconds = firings / firingHz;
  Track t(kRate, seconds, true);
  Noise jitter(83);
  for (int i = 0; i < firings; ++i) {
    const double start = i / firingHz;
    // One random level drives both the thump and the noise of a firing, so a weak firing is weak
    // in both.
    const float level = 0.8f + 0.2f * jitter.next();
    t.thump(start, 0.05, 180, 60, level);
    t.noiseBurst(start, 0.02, 700, 1.5, 0.25f * level, 89 + static_cast<uint32_t>(i), 0.006);
  }
  // The uneven turn of the crank: a slow sway every second revolution.
  const double swayHz = kEngineLoopRpm / 60.0 / 2;
  // The sway scales the level between 0.7 and 1.0. It spans six firings, and its sine is back at
  // zero at the loop's end, so the level factor is 0.85 on both sides of the join.
  for (size_t i = 0; i < t.samples.size(); ++i)
    t.samples[i] *= static_cast<float>(0.85 + 0.15 * std::sin(kTau * swayHz * static_cast<double>(i) / kRate));
  t.lowPass(900, 0.8);
  t.highPass(30);
  return mono("EngineLoop", t, 0.6f);
}

AudioClipPtr weatherAnnouncement() {
  // The report jingle: a three-tone chime over a little radio static.
  Track t(kRate, 2.4);
  t.noiseBurst(0, 0.25, 3000, 0.8, 0.08f, 97, 0.1);
  const int notes[] = {79, 76, 72};  // G E C
  // The chimes fall at 0.2, 0.52 and 0.84 s; the soft held fifth below comes in at 1.2 s, after
  // the last of them.
  for (int i = 0; i < 3; ++i) t.bell(0.2 + 0.32 * i, noteHz(notes[i]), 0.35, 0.55f);
  t.tone(1.2, 0.6, noteHz(60), Wave::Triangle, {0.15, 0.2, 0.6, 0.5}, 0.15f);
  t.tone(1.2, 0.6, noteHz(67), Wave::Triangle, {0.15, 0.2, 0.6, 0.5}, 0.1f);
  t.echo(0.16, 0.25f, 3);
  t.fadeOut(0.3);
  return mono("WeatherAnnouncement", t, 0.55f);
}

// --- Music ----------------------------------------------------------------------

struct Chord {
  int root;                // midi note of the bass
  std::vector<int> notes;  // the voicing
};

// A stereo mix of fixed length that a tune fills part by part. Parts are added first and finish()
// is called once at the end, since it scales the mix to its final level.
struct Band {
  double beat;  // seconds per beat
  Track left, right;
  // Both channels last a whole number of four-beat bars, so the loop point falls on a bar line.
  // Eight bars at 112 bpm are 32 beats, about 17.1 s.
  Band(double bpm, int bars) : beat(60.0 / bpm), left(kRate, bars * 4 * 60.0 / bpm, true), right(kRate, bars * 4 * 60.0 / bpm, true) {}
  // The beat may run past the bar: at(4, 14) is beat 30 of the tune. The melody uses this to count
  // through a whole phrase.
  double at(int bar, double beatInBar) const { return (bar * 4 + beatInBar) * beat; }
  // pan: -1 left .. 1 right
  void place(const Track& part, float gain, float pan) {
    // Equal-power panning: the squares of l and r add up to gain squared, so a part keeps its
    // loudness wherever it sits. Centre gives 0.71 of the gain on both sides; -0.7 gives 0.92 left
    // and 0.39 right.
    const float l = gain * std::sqrt((1 - pan) / 2), r = gain * std::sqrt((1 + pan) / 2);
    for (size_t i = 0; i < left.samples.size(); ++i) {
      left.samples[i] += part.samples[i] * l;
      right.samples[i] += part.samples[i] * r;
    }
  }
  // Sized from the mix's own sample count, because place() reads the part at each index of the
  // mix.
  Track part() const { return Track(kRate, static_cast<double>(left.samples.size()) / kRate, true); }
  // Builds one part and mixes it in at once: only one part's samples are
  // alive beside the band's two (a tune's parts all at once took 40 MB).
  template <class Build>
  void add(float gain, float pan, Build build) {
    Track t = part();
    build(t);
    place(t, gain, pan);
  }
  AudioClipPtr finish(const std::string& name) {
    // One factor from the louder channel scales both, which keeps the stereo balance. A silent mix
    // has peak 0 and is left as it is, avoiding a division by zero.
    const float p = std::max(left.peak(), right.peak());
    if (p > 0) {
      left.scale(0.6f / p);
      right.scale(0.6f / p);
    }
    return makeClip(name, kRate, 2, interleave(left, right));
  }
};

void drums(Band& band, int bars, bool busy) {
  band.add(0.55f, 0, [&](Track& kick) {
    for (int bar = 0; bar < bars; ++bar)
      for (int b = 0; b < 4; ++b)
        if (b % 2 == 0 || busy) kick.thump(band.at(bar, b), 0.3, 150, 45, b % 2 == 0 ? 1.0f : 0.0f);
  });
  // The snare falls on the second and fourth beat. The busy kit gets a longer, louder hit; the
  // light one a short tap.
  band.add(0.35f, 0.1f, [&](Track& snare) {
    for (int bar = 0; bar < bars; ++bar)
      for (int b = 1; b < 4; b += 2)
        snare.noiseBurst(band.at(bar, b), busy ? 0.18 : 0.08, busy ? 1900 : 3000, busy ? 0.7 : 2.0, busy ? 0.9f : 0.5f,
                         101 + static_cast<uint32_t>(bar * 4 + b), busy ? 0.05 : 0.02);
  });
  band.add(0.2f, -0.35f, [&](Track& hats) {
    // The light kit has no hats; the part stays silent and adds nothing to the mix.
    if (!busy) return;
    for (int bar = 0; bar < bars; ++bar)
      for (int b = 0; b < 4; ++b) {
        const double t = band.at(bar, b);
        hats.noiseBurst(t, 0.04, 8500, 1.0, 0.4f, 131 + static_cast<uint32_t>(bar * 8 + b * 2), 0.012);
        // The off-beat hat, half a beat later, is quieter than the one on the beat.
        hats.noiseBurst(t + band.beat / 2, 0.04, 8500, 1.0, 0.25f, 137 + static_cast<uint32_t>(bar * 8 + b * 2), 0.01);
      }
  });
}

// Bright and driving: C major, I-V-vi-IV, pads, bass, a whistled lead and a full kit.
AudioClipPtr homeMusic1() {
  const int bars = 8;
  Band band(112, bars);
  // One chord per bar, so the four chords go round twice in the eight bars.
  const Chord chords[] = {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
  const Adsr padEnv{0.25, 0.4, 0.7, 0.6};
  auto pad = [&](double detune) {
    // Detune is captured by value because it is a parameter of the outer lambda and is gone by the
    // time the returned one runs. The other captures are locals of this function and outlive the
    // add() calls.
    return [&, detune](Track& t) {
      for (int bar = 0; bar < bars; ++bar)
        for (int n : chords[bar % 4].notes)
          t.tone(band.at(bar, 0), 4 * band.beat - 0.2, noteHz(n) * detune, Wave::Saw, padEnv, 0.12f);
      t.lowPass(1500);
    };
  };
  // The same pad is played on both sides, the right one 0.3% sharp; the slight difference makes it
  // sound wide.
  band.add(0.8f, -0.7f, pad(1.0));
  band.add(0.8f, 0.7f, pad(1.003));
  band.add(0.55f, 0, [&](Track& bass) {
    for (int bar = 0; bar < bars; ++bar) {
      const Chord& c = chords[bar % 4];
      const double bassBeats[] = {0, 1.5, 2, 3, 3.5};
      for (double b : bassBeats) {
        // The last bass note of the bar jumps an octave up, leading into the next chord.
        const int note = c.root + (b == 3.5 ? 12 : 0);
        bass.tone(band.at(bar, b), band.beat * 0.45, noteHz(note), Wave::Triangle, {0.005, 0.1, 0.8, 0.06}, 0.9f);
      }
    }
    bass.lowPass(700);
  });
  // The tune: two four-bar phrases (midi note, start beat within the phrase, beats held).
  struct Note { int note; double beat, length; };
  // The beats run from 0 to 16 without a rest, and must stay within the phrase's four bars.
  const Note tune[] = {{76, 0, 1},  {79, 1, 1},  {79, 2, 0.5}, {81, 2.5, 1.5}, {79, 4, 1},   {74, 5, 1},
                       {74, 6, 2},  {72, 8, 1},  {76, 9, 1},   {81, 10, 1},    {79, 11, 1},  {77, 12, 1},
                       {76, 13, 1}, {74, 14, 1}, {72, 15, 1}};
  band.add(0.6f, 0.2f, [&](Track& lead) {
    const Adsr leadEnv{0.02, 0.1, 0.7, 0.12};
    for (int phrase = 0; phrase < 2; ++phrase)
      for (const Note& n : tune) {
        // The second phrase repeats the first except for its last four notes, which are two
        // semitones lower: 77, 76, 74, 72 become 75, 74, 72, 70.
        const int note = n.note + (phrase == 1 && n.beat >= 12 ? -2 : 0);
        lead.tone(band.at(phrase * 4, n.beat), n.length * band.beat * 0.85, noteHz(note), Wave::Square, leadEnv, 0.2f,
                  5.5, 0.004);
      }
    lead.lowPass(2400, 0.9);
    // The delay is three quarters of a beat, about 0.4 s here, so the repeats stay in time with
    // the tune.
    lead.echo(band.beat * 0.75, 0.3f, 3);
  });
  drums(band, bars, true);
  return band.finish("HomeMusic1");
}

// Calm and open: A minor, i-VI-III-VII, rippling arpeggios, a bell tune, a light beat.
AudioClipPtr homeMusic2() {
  const int bars = 8;
  Band band(84, bars);
  const Chord chords[] = {{45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {48, {55, 60, 64, 67}}, {43, {55, 59, 62, 67}}};
  band.add(0.7f, -0.3f, [&](Track& arp) {
    const Adsr pluck{0.003, 0.25, 0.0, 0.05};
    // Sixteenths up and down the chord.
    const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < bars; ++bar)
      for (int step = 0; step < 16; ++step) {
        // The second half of the bar repeats the pattern an octave higher: in bar 0, step 1 plays
        // 60 and step 9 plays 72. The pattern uses indices 0 to 3, so each chord needs at least
        // four notes.
        const int n = chords[bar % 4].notes[static_cast<size_t>(order[step % 8])] + (step >= 8 ? 12 : 0);
        // Four steps make a beat, and the first of each four is louder to mark it.
        arp.tone(band.at(bar, step * 0.25), 0.05, noteHz(n), Wave::Triangle, pluck, step % 4 == 0 ? 0.32f : 0.22f);
      }
    arp.lowPass(3500);
    arp.echo(band.beat * 0.75, 0.25f, 2);
  });
  band.add(0.8f, 0.0f, [&](Track& pad) {
    for (int bar = 0; bar < bars; ++bar)
      for (int n : chords[bar % 4].notes)
        pad.tone(band.at(bar, 0), 4 * band.beat - 0.3, noteHz(n - 12), Wave::Sine, {0.6, 0.5, 0.8, 0.8}, 0.14f);
  });
  band.add(0.6f, 0.0f, [&](Track& bass) {
    for (int bar = 0; bar < bars; ++bar) {
      const Chord& c = chords[bar % 4];
      bass.tone(band.at(bar, 0), band.beat * 1.8, noteHz(c.root), Wave::Sine, {0.01, 0.3, 0.7, 0.3}, 1.0f);
      // Seven semitones over the root, the fifth, enters after the root's 1.8 beats are over.
      bass.tone(band.at(bar, 2.5), band.beat * 1.2, noteHz(c.root + 7), Wave::Sine, {0.01, 0.3, 0.7, 0.3}, 0.7f);
    }
  });
  band.add(0.45f, 0.4f, [&](Track& bells) {
    const int tune[] = {76, 72, 74, 76, 77, 76, 72, 71};  // one note every two beats... ish
    for (int i = 0; i < 16; ++i) {
      if (i % 4 == 3) continue;  // leave room to breathe
      // Two slots per bar, on its first and third beat: i = 5 lands in bar 2, beat 2. With the
      // skip above, every second bar has a bell only on its first beat.
      bells.bell(band.at(i / 2, (i % 2) * 2.0), noteHz(tune[i % 8] + 12), 0.5, 0.5f);
    }
    bells.echo(band.beat * 1.5, 0.35f, 4);
  });
  drums(band, bars, false);
  return band.finish("HomeMusic2");
}

struct Entry {
  std::function<AudioClipPtr()> make;
  bool loops = false;
};

// Built on the first call, which the language makes safe across threads, and only read afterwards,
// so lookups take no lock.
const std::map<std::string, Entry>& catalogue() {
  static const std::map<std::string, Entry> entries = {
      {"BtnClick", {btnClick}},
      {"Transition", {transition}},
      {"Achievement", {achievement}},
      {"Error", {error}},
      {"TrailerAttach", {trailerAttach}},
      {"Alert", {alert}},
      {"Horn1", {[] { return horn("Horn1", {185.0, 233.1, 277.2}, 0.9, Wave::Saw, 1900); }}},
      {"Horn2", {[] { return horn("Horn2", {415.3, 523.3}, 0.45, Wave::Square, 2600); }}},
      {"Horn3", {[] { return horn("Horn3", {110.0, 138.6}, 1.1, Wave::Saw, 950); }}},
      {"Horn4", {hornTune}},
      {"SeatBeltChime", {seatBeltChime, true}},
      {"SeatBeltClick", {seatBeltClick}},
      {"IndicatorTick", {[] { return indicator("IndicatorTick", 1500); }}},
      {"IndicatorTock", {[] { return indicator("IndicatorTock", 1100); }}},
      {"HandbrakeSqueal", {handbrakeSqueal}},
      {"AirRelease", {airRelease}},
      {"ReversingBeeper", {reversingBeeper, true}},
      {"EngineLoop", {engineLoop, true}},
      {"WeatherAnnouncement", {weatherAnnouncement}},
      {"HomeMusic1", {homeMusic1, true}},
      {"HomeMusic2", {homeMusic2, true}},
  };
  return entries;
}

}  // namespace

namespace {

// The lock guards the map, not the making of clips. An entry appears as soon as a clip is begun,
// and its future is fulfilled when the clip is done.
struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_future<AudioClipPtr>> made;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Declared after the registry's statics are built, so destroyed (waiting
// for its workers) before them.
struct Workers {
  std::mutex lock;
  std::vector<std::future<void>> running;
};

Workers& workers() {
  // Called only to have the registry built first: function statics are destroyed in the reverse of
  // the order in which they were completed.
  registry();
  static Workers w;
  return w;
}

}  // namespace

// Each clip is made once, by whichever thread asks first, outside the
// registry's lock: a long one (the music, made on a worker) keeps no caller
// of another clip waiting; a second caller of the same clip waits for it.
AudioClipPtr clip(const std::string& name) {
  auto it = catalogue().find(name);
  if (it == catalogue().end()) throw std::out_of_range("no sound named '" + name + "'");
  Registry& r = registry();
  std::promise<AudioClipPtr> making;
  std::shared_future<AudioClipPtr> ready;
  bool mine = false;
  {
    std::lock_guard guard(r.lock);
    auto [slot, first] = r.made.try_emplace(name);
    // The future is filled in while the lock is still held, so no other thread can find the entry
    // with an empty one.
    if (first) slot->second = making.get_future().share();
    // A copy of the shared future, so the wait at the end needs no lock.
    ready = slot->second;
    mine = first;
  }
  if (mine) {
    try {
      making.set_value(it->second.make());
    } catch (...) {
      // A failure is stored like a result: all waiting callers get the exception, and so does any
      // later request for this name, as the entry stays in the map.
      making.set_exception(std::current_exception());
    }
  }
  return ready.get();
}

void makeAhead(std::vector<std::string> names) {
  // Names are checked on the calling thread, so a wrong one throws here before any work starts.
  // The check also builds the catalogue before the workers' static, so it outlives them.
  for (const auto& name : names)
    if (!has(name)) throw std::out_of_range("no sound named '" + name + "'");
  Workers& w = workers();
  std::lock_guard guard(w.lock);
  // One job makes the whole list in order. Its future is kept until the program ends.
  w.running.push_back(ov::workAhead([names = std::move(names)] {
    // The returned clip is dropped; the registry holds it for whoever asks next.
    for (const auto& name : names) clip(name);
  }));
}

bool has(const std::string& name) { return catalogue().count(name) > 0; }

std::vector<std::string> names() {
  std::vector<std::string> out;
  // In alphabetical order, as the map is sorted by name.
  for (auto& [name, entry] : catalogue()) out.push_back(name);
  return out;
}

bool loops(const std::string& name) {
  auto it = catalogue().find(name);
  // An unknown name counts as not looping, where clip() would throw.
  return it != catalogue().end() && it->second.loops;
}

// The loop plays at its own pitch at kEngineLoopRpm and at double pitch at twice that speed. The
// limits keep a standing engine at 0.4 and cap high revs at 4.
float enginePitchForRpm(float rpm) { return std::clamp(rpm / kEngineLoopRpm, 0.4f, 4.0f); }

}  // namespace ov::sounds
