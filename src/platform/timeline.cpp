#include "platform/timeline.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Normalised interpolation along the shorter arc; good enough for the
// smooth, small steps between a camera's keys.
Quat nlerp(Quat a, Quat b, float t) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  const float s = dot < 0 ? -1.0f : 1.0f;
  return Quat{lerp(a.x, b.x * s, t), lerp(a.y, b.y * s, t), lerp(a.z, b.z * s, t), lerp(a.w, b.w * s, t)}
      .normalized();
}

// The span [i, i + 1] holding `time` and the fraction into it; -1 before
// the first key, the last index after the last.
template <class Keys>
std::pair<size_t, float> locate(const Keys& keys, double time) {
  if (time <= keys.front().time) return {0, 0.0f};
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const double a = keys[i].time, b = keys[i + 1].time;
    if (time < b) return {i, b > a ? static_cast<float>((time - a) / (b - a)) : 1.0f};
  }
  return {keys.size() - 1, 0.0f};
}

}  // namespace

PoseKey sampleTrack(const TransformTrack& track, double time) {
  if (track.keys.empty()) return {};
  auto [i, f] = locate(track.keys, time);
  if (i + 1 >= track.keys.size()) return track.keys.back();
  if (track.smooth) f = f * f * (3 - 2 * f);
  const PoseKey& a = track.keys[i];
  const PoseKey& b = track.keys[i + 1];
  return {time, lerp(a.position, b.position, f), nlerp(a.rotation, b.rotation, f)};
}

float sampleFade(const FadeTrack& track, double time) {
  if (track.keys.empty()) return 1;
  auto [i, f] = locate(track.keys, time);
  if (i + 1 >= track.keys.size()) return track.keys.back().alpha;
  return lerp(track.keys[i].alpha, track.keys[i + 1].alpha, f);
}

void TimelinePlayer::onEnable() {
  time_ = 0;
  ended_ = false;
  playing_ = true;
  evaluate(0);
}

void TimelinePlayer::evaluate(double t) {
  t = std::clamp(t, 0.0, duration);
  for (auto& track : transformTracks) {
    if (!track.target || track.keys.empty()) continue;
    const PoseKey pose = sampleTrack(track, t);
    track.target->transform().setPosition(pose.position);
    track.target->transform().setRotation(pose.rotation);
  }
  for (auto& track : activationTracks) {
    if (!track.target) continue;
    // At the very end the clip holds the state it had just before it.
    const bool on = t >= duration ? (track.start < duration && track.end >= duration) : (t >= track.start && t < track.end);
    if (track.target->activeSelf() != on) track.target->setActive(on);
  }
  for (auto& track : fadeTracks)
    if (track.target) track.target->color.a = sampleFade(track, t);
}

void TimelinePlayer::onFrame() {
  if (!playing_) return;
  time_ = std::min(duration, time_ + engine().time().deltaTime);
  evaluate(time_);
  if (time_ < duration) return;
  playing_ = false;
  ended_ = true;
  if (endReceiver && !endOperation.empty()) endReceiver->callOperation(endOperation);
}

}  // namespace ov
