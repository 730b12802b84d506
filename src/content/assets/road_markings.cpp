#include "content/assets/road_markings.h"

#include <algorithm>
#include <cmath>

namespace ov::content {

namespace {

constexpr float kLineWidth = 0.2f;    // every painted line
constexpr float kEdgeInset = 0.35f;   // edge line's middle, in from the road's edge
constexpr float kDash = 4, kGap = 8;  // centre line
const Color kPaint(0.93f, 0.93f, 0.9f);

// The road's surface across its width at each point of its line, as the
// ribbon draws it: left and right edge, already lifted.
struct Section {
  Vec3 left, right;
  float along = 0;
};

std::vector<Section> sections(const std::vector<Vec3>& line, float width,
                              const std::function<float(float, float)>& ground) {
  std::vector<Section> out;
  float along = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    Vec3 ahead = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
    Vec3 right = Vec3{ahead.z, 0, -ahead.x}.normalized();
    if (i > 0) along += (line[i] - line[i - 1]).length();
    Vec3 l = line[i] - right * (width / 2), r = line[i] + right * (width / 2);
    l.y = ground(l.x, l.z) + RoadLayers::road;
    r.y = ground(r.x, r.z) + RoadLayers::road;
    out.push_back({l, r, along});
  }
  return out;
}

// The point `t` of the way across (0 left edge, 1 right edge) at `s` metres
// along, between sections i and i + 1, lifted by the paint's height.
Vec3 across(const std::vector<Section>& sec, size_t i, float s, float t) {
  const Section &a = sec[i], &b = sec[i + 1];
  const float f = b.along > a.along ? std::clamp((s - a.along) / (b.along - a.along), 0.0f, 1.0f) : 0;
  Vec3 pa = a.left + (a.right - a.left) * t, pb = b.left + (b.right - b.left) * t;
  return pa + (pb - pa) * f + Vec3{0, RoadLayers::paint, 0};
}

bool keptOut(const WorldTable& w, Vec3 p) { return onJunctionPatch(w, p, 0.5f) || w.inYard(p, 1); }

// One painted strip from s0 to s1 metres along, `t0`..`t1` across, cut at
// the sections so it follows the road's surface.
void strip(MeshBuilder& m, const std::vector<Section>& sec, float s0, float s1, float t0, float t1,
           const WorldTable& w) {
  for (size_t i = 0; i + 1 < sec.size(); ++i) {
    const float a = std::max(s0, sec[i].along), b = std::min(s1, sec[i + 1].along);
    if (b - a < 0.05f) continue;
    Vec3 p[4] = {across(sec, i, a, t0), across(sec, i, a, t1), across(sec, i, b, t1), across(sec, i, b, t0)};
    if (std::any_of(std::begin(p), std::end(p), [&](Vec3 q) { return keptOut(w, q); })) continue;
    m.quadFacing(p[0], p[1], p[2], p[3], Vec3::up(), kPaint);
  }
}

}  // namespace

bool onJunctionPatch(const WorldTable& w, Vec3 p, float margin) {
  const float half = RoadLayers::junctionHalf + margin;
  for (const RoadNode& n : w.nodes)
    if (n.location.empty() && std::fabs(p.x - n.position.x) <= half && std::fabs(p.z - n.position.z) <= half)
      return true;
  return false;
}

void paintLaneMarkings(MeshBuilder& m, const std::vector<Vec3>& line, float width,
                       const std::function<float(float, float)>& ground, const WorldTable& w) {
  if (line.size() < 2) return;
  const std::vector<Section> sec = sections(line, width, ground);
  const float length = sec.back().along;
  const float edge = (kEdgeInset - kLineWidth / 2) / width, thick = kLineWidth / width;
  strip(m, sec, 0, length, edge, edge + thick, w);
  strip(m, sec, 0, length, 1 - edge - thick, 1 - edge, w);
  for (float s = kGap / 2; s < length; s += kDash + kGap)
    strip(m, sec, s, std::min(s + kDash, length), 0.5f - thick / 2, 0.5f + thick / 2, w);
}

}  // namespace ov::content
