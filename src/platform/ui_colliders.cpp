// The interface's 2D colliders: their outlines in window or world
// coordinates, the polygon overlap test, and the trigger pairs they make
// among themselves each step.
#include "platform/physics_internal.h"

#include "platform/ui.h"

namespace ov {

using namespace physics_detail;

namespace {

// Interface elements are placed by their rectangle (window pixels, y down);
// other objects by their transform.
std::vector<Vec2> placeOutline(const Transform& t, Vec2 offset, const std::vector<Vec2>& local) {
  // An element's frame already includes its layout and scale, so only the collider's own offset is
  // added here. Subtracting the y term turns y-up units into y-down pixels and reverses the
  // winding; the overlap test gives the same answer for either winding.
  std::vector<Vec2> out;
  out.reserve(local.size());
  if (auto* rect = t.object().get<RectTransform>()) {
    auto f = rect->frame();
    for (Vec2 p : local)
      out.push_back({f.origin.x + f.scale.x * (p.x + offset.x), f.origin.y - f.scale.y * (p.y + offset.y)});
    return out;
  }
  for (Vec2 p : local) {
    // World depth is dropped, so objects at different z can still overlap.
    Vec3 w = t.transformPoint({p.x + offset.x, p.y + offset.y, 0});
    out.push_back({w.x, w.y});
  }
  return out;
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Each d is the side of one segment's line on which an end of the other lies. Opposite signs for
// both pairs mean a proper crossing: (0,0)-(2,2) against (0,2)-(2,0) gives -4, 4 and 4, -4. A zero
// is an end on the line, which counts when it lies within the segment, so touching shapes overlap.
bool segmentsIntersect(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
  auto orient = [](Vec2 a, Vec2 b, Vec2 c) { return cross2(b - a, c - a); };
  auto onSegment = [](Vec2 a, Vec2 b, Vec2 c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
  };
  float d1 = orient(q1, q2, p1), d2 = orient(q1, q2, p2), d3 = orient(p1, p2, q1), d4 = orient(p1, p2, q2);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  if (d1 == 0 && onSegment(q1, q2, p1)) return true;
  if (d2 == 0 && onSegment(q1, q2, p2)) return true;
  if (d3 == 0 && onSegment(p1, p2, q1)) return true;
  if (d4 == 0 && onSegment(p1, p2, q2)) return true;
  return false;
}

bool pointInPolygon(Vec2 p, const std::vector<Vec2>& poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 &a = poly[i], &b = poly[j];
    // The two y tests differ only when the edge spans p.y, which also rules out dividing by zero
    // on a horizontal edge.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

bool polygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      if (segmentsIntersect(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  // With no edges meeting, the shapes are either apart or one lies wholly inside the other, so one
  // corner of each decides it.
  return pointInPolygon(a[0], b) || pointInPolygon(b[0], a);
}

std::vector<Vec2> BoxCollider2D::worldOutline() const {
  Vec2 h = size * 0.5f;
  return placeOutline(transform(), offset, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

std::vector<Vec2> PolygonCollider2D::worldOutline() const { return placeOutline(transform(), offset, points); }

void PhysicsSystem::Impl::gather2D(std::map<PairKey, PairState>& now) {
  std::vector<std::pair<Collider2D*, std::vector<Vec2>>> shapes;
  for (auto& r : colliders)
    if (r->collider->is2D())
      shapes.push_back({static_cast<Collider2D*>(r->collider), static_cast<Collider2D*>(r->collider)->worldOutline()});
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t k = i + 1; k < shapes.size(); ++k) {
      Collider2D *a = shapes[i].first, *b = shapes[k].first;
      if (!a->isTrigger && !b->isTrigger) continue;
      if (!system.layersCollide(a->object().layer(), b->object().layer())) continue;
      if (!polygonsOverlap(shapes[i].second, shapes[k].second)) continue;
      // The key is ordered by address, so a pair keeps the same key whatever order the colliders
      // are listed in.
      bool swap = b < a;
      PairKey key{swap ? b : a, swap ? a : b};
      PairState& s = now[key];
      s.a.reset(const_cast<Collider*>(key.a));
      s.b.reset(const_cast<Collider*>(key.b));
      s.trigger = true;
      s.is2D = true;
    }
}

}  // namespace ov
