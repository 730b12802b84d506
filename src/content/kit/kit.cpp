/*
 * Makes and places scene objects for the world, and gathers simple shapes into single meshes. The
 * object helpers start from child() and then add one configured component. The mesh shapes all
 * append to the one data_ the builder holds, so they can be added in any order, and their indices
 * count from the start of the whole mesh. A triangle's front is the side cross(b - a, c - a)
 * points to, and the shapes order their corners by that rule. build() hands the mesh over and
 * empties the builder; meshPart() then puts the mesh on an object.
 */
#include "content/kit/kit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ov::content {

// The pose is local to `parent`. A zero `euler` writes no rotation, so the object keeps the one it
// was created with.
SceneObject& child(Engine& e, Transform* parent, const std::string& name, Vec3 at, Vec3 euler) {
  SceneObject& o = e.createObject(name, parent);
  o.transform().setLocalPosition(at);
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) o.transform().setLocalEulerAngles(euler);
  return o;
}

SceneObject& part(Engine& e, Transform* parent, const std::string& name, MeshKind kind, Vec3 at, Vec3 size,
                  Color color, Color glow, Vec3 euler) {
  SceneObject& o = child(e, parent, name, at, euler);
  // The mesh gets its dimensions from the object's scale, so anything hung under this part later
  // is scaled by `size` too.
  o.transform().setLocalScale(size);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = kind;
    m.material().color = color;
    m.material().emission = glow;
    m.material().name = name;
  });
  return o;
}

// The mesh brings its own dimensions, so the scale stays untouched, unlike in part(). One build()
// result can serve several objects through the shared pointer, while each gets its own one-entry
// material list.
SceneObject& meshPart(Engine& e, Transform* parent, const std::string& name, std::shared_ptr<const MeshData> mesh,
                      Material material, float cullDistance) {
  SceneObject& o = child(e, parent, name);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = MeshKind::Custom;
    m.customMesh = std::move(mesh);
    m.materials = {std::move(material)};
    m.cullDistance = cullDistance;
  });
  return o;
}

BoxCollider& solid(SceneObject& o, Vec3 center, Vec3 size, bool trigger) {
  return o.addWith<BoxCollider>([&](BoxCollider& b) {
    b.center = center;
    b.size = size;
    b.isTrigger = trigger;
  });
}

Light& spotLight(SceneObject& o, Color color, float intensity, float range, float angle) {
  return o.addWith<Light>([&](Light& l) {
    l.type = LightType::Spot;
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = angle;
  });
}

SceneObject& triggerZone(Engine& e, Transform* parent, const std::string& name, Vec3 at, float yawDegrees, Vec3 size,
                         const std::string& tag) {
  SceneObject& zone = child(e, parent, name, at, {0, yawDegrees, 0});
  if (!tag.empty()) zone.setTag(tag);
  // Raised by half its height, the box stands on `at`: with size.y = 4 it reaches from 0 to 4
  // above that point.
  solid(zone, {0, size.y / 2, 0}, size, true);
  return zone;
}

// --- merged meshes -------------------------------------------------------------------------

uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Color c, Vec2 uv) {
  // The four arrays grow together, so one index means the same vertex in each. Adding to only one
  // of them would shift every later vertex.
  data_.positions.push_back(p);
  data_.normals.push_back(n);
  data_.colors.push_back(c);
  data_.uvs.push_back(uv);
  return static_cast<uint32_t>(data_.positions.size() - 1);
}

// The indices are not checked. Swapping two of them turns the triangle to face the other way.
void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

// The normal comes from a, b and c alone, so d has to lie in their plane. The four vertices are
// the quad's own, which keeps its edges hard against neighbouring faces.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  Vec3 n = cross(b - a, c - a).normalized();
  // Uvs are side lengths: a rectangle 4 long and 3 high gives c the uv (4, 3), so a texture keeps
  // its scale whatever the size.
  float w = (b - a).length(), h = (d - a).length();
  uint32_t i = vertex(a, n, color, {0, 0});
  vertex(b, n, color, {w, 0});
  vertex(c, n, color, {w, h});
  vertex(d, n, color, {0, h});
  triangle(i, i + 1, i + 2);
  triangle(i, i + 2, i + 3);
}

void MeshBuilder::quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
  // Exchanging b and d walks the same outline backwards, which also swaps the u and v directions.
  // Only the side `outward` lies on matters, not its length.
  if (dot(cross(b - a, c - a), outward) < 0) std::swap(b, d);
  quad(a, b, c, d, color);
}

// The profile may run either way round, but must be convex, with x0 below x1 and more than two
// bevels between them. Fewer than three corners add nothing.
void MeshBuilder::bevelledPrism(const std::vector<Vec2>& profile, float x0, float x1, float bevel, Color color) {
  const size_t n = profile.size();
  if (n < 3) return;
  Vec2 centre{};
  for (Vec2 p : profile) centre = centre + p / float(n);
  // Each corner pulled in along its two edges' outward normals.
  std::vector<Vec2> inset(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = profile[(i + n - 1) % n], here = profile[i], next = profile[(i + 1) % n];
    auto outwardOf = [&](Vec2 a, Vec2 b) {
      Vec2 e = b - a, nrm = Vec2{e.y, -e.x} / std::max(1e-6f, e.length());
      // The normal is flipped when it points at the centre, which is what makes the profile's
      // direction irrelevant.
      Vec2 mid = (a + b) / 2 - centre;
      return nrm.x * mid.x + nrm.y * mid.y < 0 ? nrm * -1 : nrm;
    };
    Vec2 avg = outwardOf(prev, here) + outwardOf(here, next);
    // The corner moves by `bevel` in total, along the mean of its two normals. At a square corner
    // a bevel of 0.1 shifts it about 0.07 on each axis. The lower limit avoids dividing by zero.
    inset[i] = here - avg * (bevel / std::max(1e-6f, avg.length()));
  }
  // A profile point holds (z, y), so its x becomes the mesh's z.
  auto at = [](Vec2 p, float x) { return Vec3{x, p.y, p.x}; };
  Vec3 c3 = at(centre, (x0 + x1) / 2);
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    Vec3 mid = at((profile[i] + profile[j]) / 2, 0);
    Vec3 outward = Vec3{0, mid.y - c3.y, mid.z - c3.z};
    // Three strips per profile edge: the wall between the bevels, then one slanting strip to the
    // inset outline at each end.
    quadFacing(at(profile[i], x0 + bevel), at(profile[j], x0 + bevel), at(profile[j], x1 - bevel),
               at(profile[i], x1 - bevel), outward, color);
    quadFacing(at(profile[i], x1 - bevel), at(profile[j], x1 - bevel), at(inset[j], x1), at(inset[i], x1),
               outward + Vec3{1, 0, 0}, color);
    quadFacing(at(profile[i], x0 + bevel), at(profile[j], x0 + bevel), at(inset[j], x0), at(inset[i], x0),
               outward + Vec3{-1, 0, 0}, color);
  }
  // Each end is closed by a fan from the centre to the inset outline, where the slanting strips
  // stop.
  for (float x : {x0, x1}) {
    Vec3 nrm{x == x1 ? 1.0f : -1.0f, 0, 0};
    uint32_t hub = vertex(at(centre, x), nrm, color, {centre.x, centre.y});
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      uint32_t a = vertex(at(inset[i], x), nrm, color, {inset[i].x, inset[i].y});
      uint32_t b = vertex(at(inset[j], x), nrm, color, {inset[j].x, inset[j].y});
      // The fan's order suits only one of the two ends, so each triangle is tested against the
      // cap's normal and turned if needed.
      if (dot(cross(data_.positions[a] - data_.positions[hub], data_.positions[b] - data_.positions[hub]), nrm) < 0)
        std::swap(a, b);
      triangle(hub, a, b);
    }
  }
}

// Six separate quads, 24 vertices in all, because corners shared between faces could not have a
// flat normal for each. The rotation turns the box about its own centre.
void MeshBuilder::box(Vec3 center, Vec3 size, Color color, Quat rotation) {
  Vec3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) { return center + rotation * Vec3{x * h.x, y * h.y, z * h.z}; };
  quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);      // +z
  quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);  // -z
  quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);      // +x
  quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);  // -x
  quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), color);      // top
  quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);  // bottom
}

// `base` is the middle of the underside: y runs from 0 to the full size.y, while x and z use half
// sizes. The underside itself is left open.
void MeshBuilder::gable(Vec3 base, Vec3 size, Color color, Quat rotation) {
  Vec3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) { return base + rotation * Vec3{x * h.x, y * size.y, z * h.z}; };
  quad(p(1, 0, 1), p(1, 0, -1), p(0, 1, -1), p(0, 1, 1), color);    // right slope
  quad(p(-1, 0, -1), p(-1, 0, 1), p(0, 1, 1), p(0, 1, -1), color);  // left slope
  Vec3 nf = (rotation * Vec3{0, 0, 1}), nb = -nf;
  uint32_t a = vertex(p(-1, 0, 1), nf, color, {0, 0}), b = vertex(p(1, 0, 1), nf, color, {size.x, 0}),
           c = vertex(p(0, 1, 1), nf, color, {size.x / 2, size.y});
  triangle(a, b, c);
  // The back end starts from the right-hand corner so that it faces away from the front one.
  a = vertex(p(1, 0, -1), nb, color, {0, 0});
  b = vertex(p(-1, 0, -1), nb, color, {size.x, 0});
  c = vertex(p(0, 1, -1), nb, color, {size.x / 2, size.y});
  triangle(a, b, c);
}

// Adds two centre vertices and eight more per segment, 98 for the default 12. The rim points are
// stored once for the wall and again for the caps, since their normals differ.
void MeshBuilder::cylinder(Vec3 center, float radius, float height, Color color, int segments, Quat rotation) {
  uint32_t top = vertex(center + rotation * Vec3{0, height / 2, 0}, rotation * Vec3::up(), color, {0, 0});
  uint32_t bottom = vertex(center + rotation * Vec3{0, -height / 2, 0}, rotation * -Vec3::up(), color, {0, 0});
  for (int i = 0; i < segments; ++i) {
    // The last step ends at a full turn with vertices of its own, so u runs on to the whole
    // circumference instead of jumping back to 0.
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Vec3 b0 = center + rotation * (d0 * radius + Vec3{0, -height / 2, 0});
    Vec3 b1 = center + rotation * (d1 * radius + Vec3{0, -height / 2, 0});
    Vec3 t0 = center + rotation * (d0 * radius + Vec3{0, height / 2, 0});
    Vec3 t1 = center + rotation * (d1 * radius + Vec3{0, height / 2, 0});
    Vec3 n0 = rotation * d0, n1 = rotation * d1;
    float u0 = radius * a0, u1 = radius * a1;
    uint32_t i0 = vertex(b0, n0, color, {u0, 0}), i1 = vertex(b1, n1, color, {u1, 0});
    uint32_t i2 = vertex(t1, n1, color, {u1, height}), i3 = vertex(t0, n0, color, {u0, height});
    triangle(i0, i2, i1);
    triangle(i0, i3, i2);
    uint32_t c0 = vertex(t0, rotation * Vec3::up(), color, {d0.x * radius, d0.z * radius});
    uint32_t c1 = vertex(t1, rotation * Vec3::up(), color, {d1.x * radius, d1.z * radius});
    triangle(top, c1, c0);
    uint32_t e0 = vertex(b0, rotation * -Vec3::up(), color, {d0.x * radius, d0.z * radius});
    uint32_t e1 = vertex(b1, rotation * -Vec3::up(), color, {d1.x * radius, d1.z * radius});
    triangle(bottom, e0, e1);
  }
}

// The inner radius has to be the smaller one, or the top faces down and the walls face the wrong
// way.
void MeshBuilder::ring(Vec3 center, float innerRadius, float outerRadius, float height, Color color, int segments) {
  const float y0 = center.y - height / 2, y1 = center.y + height / 2;
  auto at = [&](Vec3 d, float r, float y) { return Vec3{center.x + d.x * r, y, center.z + d.z * r}; };
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    // The top, wound as a cylinder's top is.
    uint32_t in0 = vertex(at(d0, innerRadius, y1), Vec3::up(), color, {d0.x * innerRadius, d0.z * innerRadius});
    uint32_t in1 = vertex(at(d1, innerRadius, y1), Vec3::up(), color, {d1.x * innerRadius, d1.z * innerRadius});
    uint32_t out0 = vertex(at(d0, outerRadius, y1), Vec3::up(), color, {d0.x * outerRadius, d0.z * outerRadius});
    uint32_t out1 = vertex(at(d1, outerRadius, y1), Vec3::up(), color, {d1.x * outerRadius, d1.z * outerRadius});
    triangle(in0, out1, out0);
    triangle(in0, in1, out1);
    // The outer wall faces out, the inner wall in towards the hole.
    for (float side : {1.0f, -1.0f}) {
      const float r = side > 0 ? outerRadius : innerRadius;
      float u0 = r * a0, u1 = r * a1;
      uint32_t b0 = vertex(at(d0, r, y0), d0 * side, color, {u0, 0}), b1 = vertex(at(d1, r, y0), d1 * side, color, {u1, 0});
      uint32_t t1 = vertex(at(d1, r, y1), d1 * side, color, {u1, height});
      uint32_t t0 = vertex(at(d0, r, y1), d0 * side, color, {u0, height});
      // `side` has already turned the normals, but the facing follows from the corner order, so
      // that has to be reversed as well.
      if (side > 0) {
        triangle(b0, t1, b1);
        triangle(b0, t0, t1);
      } else {
        triangle(b0, b1, t1);
        triangle(b0, t1, t0);
      }
    }
  }
}

// The hole must lie wholly inside the slab. Only the top and the four outer sides are built; the
// underside and the hole's wall stay open.
void MeshBuilder::slabWithHole(Vec2 min, Vec2 max, float y0, float y1, Vec2 hole, float holeRadius, Color color,
                               int segments) {
  const Vec2 centre = (min + max) * 0.5f;
  auto top = [&](Vec2 p) { return vertex({p.x, y1, p.y}, Vec3::up(), color, p - centre); };
  // Where the ray from the hole's centre along `d` leaves the slab.
  auto edge = [&](Vec2 d) {
    // The nearest side the ray heads for wins. From a hole at (0, 0) in a slab of x ±2 and z ±1,
    // direction (0.8, 0.6) gives 2.5 and 1.67, so it leaves at (1.33, 1). Near-zero components are
    // skipped to avoid dividing by them.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (max.x - hole.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (min.x - hole.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (max.y - hole.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (min.y - hole.y) / d.y);
    return hole + d * t;
  };
  const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    // The slab's share of this sector: the hole's side, out to the slab's
    // edge, round any corner in between, and back in. Convex, so a fan.
    std::vector<Vec2> outline{hole + d0 * holeRadius, edge(d0)};
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 c : corners) {
      // atan2 gives -pi to pi, while the sectors run from 0 to 2 pi: a corner at -45 degrees
      // becomes 315. One exactly on a sector's ray is left out, as edge() already yields that
      // point.
      float a = std::atan2(c.y - hole.y, c.x - hole.x);
      if (a < a0) a += 2 * kPi;
      if (a > a0 && a < a1) inside.push_back({a, c});
    }
    // With few segments a sector can hold several corners, and the outline must meet them in order
    // of angle.
    std::sort(inside.begin(), inside.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [a, c] : inside) outline.push_back(c);
    outline.push_back(edge(d1));
    outline.push_back(hole + d1 * holeRadius);
    const uint32_t first = top(outline[0]);
    for (size_t k = 1; k + 1 < outline.size(); ++k) {
      const uint32_t b = top(outline[k]), c = top(outline[k + 1]);
      triangle(first, c, b);  // the outline runs counter-clockwise in (x, z): reversed, it faces up
    }
  }
  const Vec3 up{0, y1 - y0, 0};
  for (int side = 0; side < 4; ++side) {
    const Vec2 a = corners[side], b = corners[(side + 1) % 4];
    const Vec3 lowA{a.x, y0, a.y}, lowB{b.x, y0, b.y};
    // Outward is measured from the slab's centre, not the hole's, which may lie off to one side.
    const Vec2 mid = (a + b) * 0.5f - centre;
    quadFacing(lowA, lowB, lowB + up, lowA + up, Vec3{mid.x, 0, mid.y}, color);
  }
}

// Each side has its own three vertices and one flat normal, so the facets stay visible. The base
// is left open.
void MeshBuilder::cone(Vec3 base, float radius, float height, Color color, int segments) {
  Vec3 apex = base + Vec3{0, height, 0};
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 p0 = base + Vec3{std::cos(a0) * radius, 0, std::sin(a0) * radius};
    Vec3 p1 = base + Vec3{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    Vec3 n = cross(apex - p0, p1 - p0).normalized();
    // The outward side of a cone standing on its base looks upwards, so the sign of y is enough to
    // choose it.
    if (n.y < 0) n = -n;
    uint32_t a = vertex(p0, n, color, {0, 0}), b = vertex(p1, n, color, {radius, 0}), c = vertex(apex, n, color, {0, height});
    triangle(a, c, b);
  }
}

// The defaults give 14 vertices and 24 triangles. The radii must not be zero, because the normals
// divide by them.
void MeshBuilder::blob(Vec3 center, Vec3 radii, Color color, int segments, int rings) {
  segments = std::max(3, segments);
  // At least one ring has to lie between the poles, since the top fan is built on the last such
  // ring.
  rings = std::max(2, rings);
  // Rings of vertices from the bottom pole to the top one, each vertex's
  // normal the ellipsoid's, so a few faces still shade round.
  auto point = [&](int ring, int seg, uint32_t& out) {
    // Every odd ring is turned by half a segment, so its vertices sit between those of its
    // neighbours.
    float polar = kPi * ring / rings, a = 2 * kPi * seg / segments + (ring % 2) * kPi / segments;
    Vec3 d{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
    Vec3 p = center + Vec3{d.x * radii.x, d.y * radii.y, d.z * radii.z};
    Vec3 n = Vec3{d.x / radii.x, d.y / radii.y, d.z / radii.z}.normalized();
    out = vertex(p, n, color, {a * radii.x, polar * radii.y});
  };
  // Turns each triangle away from the centre, so the calls below need not watch their corner
  // order.
  auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
    Vec3 mid = (data_.positions[a] + data_.positions[b] + data_.positions[c]) / 3.0f;
    if (dot(cross(data_.positions[b] - data_.positions[a], data_.positions[c] - data_.positions[a]), mid - center) < 0)
      std::swap(b, c);
    triangle(a, b, c);
  };
  std::vector<uint32_t> previous, current;
  uint32_t bottom, top;
  point(0, 0, bottom);
  point(rings, 0, top);
  for (int ring = 1; ring < rings; ++ring) {
    current.assign(segments, 0);
    for (int seg = 0; seg < segments; ++seg) point(ring, seg, current[seg]);
    for (int seg = 0; seg < segments; ++seg) {
      int next = (seg + 1) % segments;
      // The first ring closes onto the bottom pole with one triangle per segment; each later one
      // joins the ring below with two.
      if (ring == 1) face(bottom, current[seg], current[next]);
      else {
        face(previous[seg], current[seg], current[next]);
        face(previous[seg], current[next], previous[next]);
      }
    }
    previous.swap(current);
  }
  for (int seg = 0; seg < segments; ++seg) face(top, previous[seg], previous[(seg + 1) % segments]);
}

void MeshBuilder::ribbon(const std::vector<Vec3>& line, float offset, float width, float lift, Color color,
                         const std::function<float(float, float)>& ground) {
  if (line.size() < 2) return;
  float along = 0;
  uint32_t previous = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // An inner point takes its direction from both neighbours and an end point from its single
    // segment, so adjoining segments share one edge and leave no gap at a bend.
    Vec3 ahead = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
    // Heading along +z gives +x as the right-hand side.
    Vec3 right = Vec3{ahead.z, 0, -ahead.x}.normalized();
    if (i > 0) along += (line[i] - line[i - 1]).length();
    Vec3 l = line[i] + right * (offset - width / 2) + Vec3{0, lift, 0};
    Vec3 r = line[i] + right * (offset + width / 2) + Vec3{0, lift, 0};
    if (ground) {
      // The ground is sampled under each edge on its own, so the strip tilts with a cross slope.
      // The line's own height is then ignored.
      l.y = ground(l.x, l.z) + lift;
      r.y = ground(r.x, r.z) + lift;
    }
    uint32_t a = vertex(l, Vec3::up(), color, {0, along});
    vertex(r, Vec3::up(), color, {width, along});
    if (i > 0) {
      // Relies on each left vertex being followed at once by its right one, at a + 1.
      triangle(previous, a, a + 1);
      triangle(previous, a + 1, previous + 1);
    }
    previous = a;
  }
}

// `step` must be above zero and `ground` must be set, as it is called for every vertex. The y
// parts of `min` and `max` are z.
void MeshBuilder::groundPatch(Vec3 origin, float yawDegrees, Vec2 min, Vec2 max, float step, float lift, Color color,
                              const std::function<float(float, float)>& ground) {
  const Quat turn = Quat::angleAxis(yawDegrees, Vec3::up());
  // Rounded up, so cells are at most `step` wide and fit the rectangle exactly: 5 metres at a step
  // of 2 makes 3 cells of 1.67.
  const int nx = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / step)));
  const int nz = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / step)));
  const uint32_t base = static_cast<uint32_t>(data_.positions.size());
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      float lx = min.x + (max.x - min.x) * i / nx, lz = min.y + (max.y - min.y) * j / nz;
      Vec3 p = origin + turn * Vec3{lx, 0, lz};
      // Sampled after the turn, at the final x and z. The origin's own height has no effect.
      p.y = ground(p.x, p.z) + lift;
      vertex(p, Vec3::up(), color, {lx - min.x, lz - min.y});
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // A row holds nx + 1 vertices, so c lies directly beyond a, one row further on.
      uint32_t a = base + j * (nx + 1) + i, b = a + 1, c = a + (nx + 1), d = c + 1;
      triangle(a, c, b);
      triangle(b, c, d);
    }
}

// Attributes the mesh lacks are filled with an up normal, white and a zero uv, which keeps the
// arrays equally long.
void MeshBuilder::append(const MeshData& mesh) {
  uint32_t base = static_cast<uint32_t>(data_.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    vertex(mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : Vec3::up(),
           i < mesh.colors.size() ? mesh.colors[i] : Color::white(), i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{});
  // The incoming indices count from 0: with 100 vertices already here, index 5 becomes 105.
  for (uint32_t index : mesh.indices) data_.indices.push_back(base + index);
}

std::shared_ptr<const MeshData> MeshBuilder::build() {
  auto out = std::make_shared<MeshData>(std::move(data_));
  out->computeBounds();
  // The scene keeps its meshes for as long as it lives: without the spare
  // room the vectors grew into (up to half of them).
  out->positions.shrink_to_fit();
  out->normals.shrink_to_fit();
  out->indices.shrink_to_fit();
  out->colors.shrink_to_fit();
  out->uvs.shrink_to_fit();
  // Moved-from vectors have no promised content, so an explicit reset makes the builder empty
  // again for another mesh.
  data_ = {};
  return out;
}

}  // namespace ov::content
