#pragma once
// The timeline player: a fixed-length clip of tracks played on a scene
// object. Tracks move an object (a camera, a truck) along keyed positions and
// rotations, switch objects on and off over spans of the clip, fade a
// graphic's alpha (a full-screen fade image), and the player calls a named
// operation of a component when the end is reached.
//
// It plays while its object is active and the component enabled, starting
// from the beginning each time it becomes so; hiding the object stops it
// where it is. Time is scaled game time, so a time scale of 0 holds it.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

struct PoseKey {
  double time = 0;  // seconds into the clip
  Vec3 position;
  Quat rotation;
};

// Moves `target` in world space between keys (position linear, rotation
// along the shorter arc), eased in and out inside each span when `smooth`.
// Before the first key it holds the first, after the last the last.
struct TransformTrack {
  Ref<SceneObject> target;
  std::vector<PoseKey> keys;  // increasing times
  bool smooth = true;
};

// `target` is active exactly while the clip time is in [start, end); outside
// the span it is inactive. At the end of the clip the last state stays.
struct ActivationTrack {
  Ref<SceneObject> target;
  double start = 0;
  double end = 0;
};

struct AlphaKey {
  double time = 0;
  float alpha = 1;
};

// The alpha of `target`'s colour, linear between keys.
struct FadeTrack {
  Ref<Graphic> target;
  std::vector<AlphaKey> keys;  // increasing times
};

// The pose of a track at a time (exposed for tools and tests).
PoseKey sampleTrack(const TransformTrack& track, double time);
float sampleFade(const FadeTrack& track, double time);

class TimelinePlayer : public Component {
 public:
  double duration = 10;  // seconds
  std::vector<TransformTrack> transformTracks;
  std::vector<ActivationTrack> activationTracks;
  std::vector<FadeTrack> fadeTracks;
  // Called once when the clip reaches its end (empty: no call).
  Ref<Component> endReceiver;
  std::string endOperation;

  void onEnable() override;
  void onFrame() override;

  double time() const { return time_; }
  bool isPlaying() const { return playing_; }
  bool reachedEnd() const { return ended_; }
  // Puts every track at `t` (clamped to the clip).
  void evaluate(double t);

 private:
  double time_ = 0;
  bool playing_ = false;
  bool ended_ = false;
};

}  // namespace ov
