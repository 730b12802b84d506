/*
 * Turns scene state into the numbers a renderer draws from, with no graphics calls of its own. A
 * camera's view and projection matrices multiply into one that carries world points to clip space.
 * Mesh generation runs one shape function into a shared Builder, which welds round shapes and then
 * takes the bounds. A particle system is driven by its frame callback: living particles move
 * first, then new ones are emitted while it plays. Enabled lights register with the environment,
 * which after each frame copies the first directional one into its sun values.
 */
#include "platform/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace ov {

// --- Matrices ------------------------------------------------------------------

Mat4 Mat4::operator*(const Mat4& o) const {
  // The product applies o first and this matrix second, so projection * view takes a world point
  // through view space. Entries are stored column by column: m[column * 4 + row], with the
  // translation in m[12] to m[14].
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  return {x / w, y / w, z / w};
}

// Maps view depth -n to -1 and -f to +1 after the divide by w, which is -z. With n = 1 and f = 3,
// m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Mat4 r;
  std::fill(r.m, r.m + 16, 0.0f);
  r.m[0] = t / aspect;
  r.m[5] = t;
  r.m[10] = (f + n) / (n - f);
  r.m[11] = -1;
  r.m[14] = 2 * f * n / (n - f);
  return r;
}

// hw and hh are half the width and height of the view. Depth covers the same -1 to +1 range as in
// perspective, but linearly, as w does not depend on z.
Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
  Mat4 r;
  r.m[0] = 1 / hw;
  r.m[5] = 1 / hh;
  r.m[10] = -2 / (f - n);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::lookAlong(Vec3 eye, Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  Vec3 r = cross(up, f).normalized();
  // Looking straight along up leaves no sideways direction in the cross product, so the world's z
  // axis takes the place of up.
  if (r.length() < 1e-6f) r = cross(Vec3{0, 0, 1}, f).normalized();
  Vec3 u = cross(f, r);
  // The world is left-handed (x right, y up, z ahead); view space looks down -z.
  Mat4 v;
  v.m[0] = r.x; v.m[4] = r.y; v.m[8] = r.z;
  v.m[1] = u.x; v.m[5] = u.y; v.m[9] = u.z;
  v.m[2] = -f.x; v.m[6] = -f.y; v.m[10] = -f.z;
  // The translation is the eye expressed in the new axes and negated. The third row already holds
  // -f, so its sign turns positive.
  v.m[12] = -dot(r, eye);
  v.m[13] = -dot(u, eye);
  v.m[14] = dot(f, eye);
  return v;
}

Mat4 Mat4::fromTransform(const Transform& t) {
  Mat4 r;
  t.worldMatrix(r.m);
  return r;
}

// --- Meshes ------------------------------------------------------------------

float HeightField::heightAt(float x, float z) const {
  // A field too small for its declared size reads as height 0 everywhere.
  if (columns < 1 || rows < 1 || heights.size() < static_cast<size_t>(columns) * rows) return 0;
  // The grid is centred on the origin: with 3 columns and a cell size of 2, x = 0 is column 1 and
  // x = 1 is 1.5, halfway to column 2. Positions past the border are clamped and get the border's
  // height.
  float fx = x / cellSize + (columns - 1) * 0.5f;
  float fz = z / cellSize + (rows - 1) * 0.5f;
  fx = std::clamp(fx, 0.0f, static_cast<float>(columns - 1));
  fz = std::clamp(fz, 0.0f, static_cast<float>(rows - 1));
  int c0 = static_cast<int>(fx), r0 = static_cast<int>(fz);
  int c1 = std::min(c0 + 1, columns - 1), r1 = std::min(r0 + 1, rows - 1);
  float tx = fx - c0, tz = fz - r0;
  // Blends along x on two rows, then between them along z. The terrain mesh splits each cell into
  // two flat triangles, so inside a cell this height can differ slightly from the drawn surface;
  // on the grid's vertices both agree.
  float a = lerp(at(c0, r0), at(c1, r0), tx);
  float b = lerp(at(c0, r1), at(c1, r1), tx);
  return lerp(a, b, tz);
}

namespace {

// Collects one mesh. Vertices must be added before the triangles that index them, and finish comes
// last, once the positions are final.
struct Builder {
  MeshData d;
  // Merges vertices with the same position and normal (the seams and poles
  // of round meshes, a capsule's cap edges on its side), so each is
  // transformed once when drawn.
  void weld() {
    // Keys are rounded to steps of 0.00001, so the float error of sin(2 * pi), about 1e-7, becomes
    // 0 and the last column of a ring matches its first. Integers also make -0 and 0 equal.
    auto q = [](float v) { return static_cast<int64_t>(std::lround(v * 1e5f)); };
    std::map<std::array<int64_t, 6>, uint32_t> seen;
    std::vector<uint32_t> remap(d.positions.size());
    MeshData out;
    for (size_t i = 0; i < d.positions.size(); ++i) {
      const Vec3 &p = d.positions[i], &n = d.normals[i];
      // The normal is part of the key: a cylinder's side and cap share rim positions but stay
      // separate, which keeps the edge sharp.
      auto [it, added] = seen.emplace(std::array<int64_t, 6>{q(p.x), q(p.y), q(p.z), q(n.x), q(n.y), q(n.z)},
                                      static_cast<uint32_t>(out.positions.size()));
      if (added) {
        out.positions.push_back(p);
        out.normals.push_back(n);
      }
      remap[i] = it->second;
    }
    for (uint32_t& i : d.indices) i = remap[i];
    d.positions = std::move(out.positions);
    d.normals = std::move(out.normals);
  }
  uint32_t vertex(Vec3 p, Vec3 n) {
    d.positions.push_back(p);
    d.normals.push_back(n.normalized());
    return static_cast<uint32_t>(d.positions.size() - 1);
  }
  // Adds a triangle, turned so that it faces the way its normals point.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vec3 face = cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
    Vec3 n = d.normals[a] + d.normals[b] + d.normals[c];
    // Swapping two corners reverses the winding. Shape functions may therefore list corners in
    // either direction, as long as their normals point outwards.
    if (dot(face, n) < 0) std::swap(b, c);
    d.indices.insert(d.indices.end(), {a, b, c});
  }
  // The corners must run around the outline, since the split goes from p0 to p2. Each quad gets
  // four vertices of its own, so neighbouring faces don't share normals.
  void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
    uint32_t a = vertex(p0, n), b = vertex(p1, n), c = vertex(p2, n), e = vertex(p3, n);
    triangle(a, b, c);
    triangle(a, c, e);
  }
  void finish() {
    if (d.positions.empty()) return;
    d.boundsMin = d.boundsMax = d.positions[0];
    for (auto& p : d.positions) {
      d.boundsMin = {std::min(d.boundsMin.x, p.x), std::min(d.boundsMin.y, p.y), std::min(d.boundsMin.z, p.z)};
      d.boundsMax = {std::max(d.boundsMax.x, p.x), std::max(d.boundsMax.y, p.y), std::max(d.boundsMax.z, p.z)};
    }
  }
};

void box(Builder& b) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // n, u and v take the three axes in rotation; u and v are half edges, so the four corners
      // are the face's centre plus or minus each.
      Vec3 n{}, u{}, v{};
      (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
      (axis == 0 ? u.y : axis == 1 ? u.z : u.x) = h;
      (axis == 0 ? v.z : axis == 1 ? v.x : v.y) = h;
      Vec3 c = n * h;
      b.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
}

// The side of a cylinder: one shared vertex per corner of the grid.
void ring(Builder& b, int segments, float radius, float yLo, float yHi) {
  uint32_t first = static_cast<uint32_t>(b.d.positions.size());
  // The corner at i == segments repeats the first one, so the last strip needs no wrap-around
  // index; weld merges the two later.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    Vec3 n{std::cos(a), 0, std::sin(a)};
    b.vertex(Vec3{n.x * radius, yLo, n.z * radius}, n);
    b.vertex(Vec3{n.x * radius, yHi, n.z * radius}, n);
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    // Low and high vertices alternate, so strip i starts at first + 2 * i and its neighbour's pair
    // follows directly.
    uint32_t lo0 = first + 2 * i, hi0 = lo0 + 1, lo1 = lo0 + 2, hi1 = lo0 + 3;
    b.triangle(lo0, lo1, hi1);
    b.triangle(lo0, hi1, hi0);
  }
}

// A fan around a centre vertex, with the rim stored right after it. The sign of facing sets the
// normal and, through triangle, the winding.
void cap(Builder& b, int segments, float radius, float y, float facing) {
  Vec3 n{0, facing, 0};
  uint32_t centre = b.vertex(Vec3{0, y, 0}, n);
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    b.vertex(Vec3{std::cos(a) * radius, y, std::sin(a) * radius}, n);
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) b.triangle(centre, centre + 1 + i, centre + 2 + i);
}

// A sphere's latitude band from polar angle t0 to t1, centred at yCentre,
// as a grid of shared vertices.
void sphereBand(Builder& b, int segments, int stacks, float radius, float yCentre, float t0, float t1) {
  uint32_t first = static_cast<uint32_t>(b.d.positions.size());
  // A row holds one vertex more than there are segments because the seam is stored twice; adding
  // this steps down to the next row.
  const uint32_t across = static_cast<uint32_t>(segments) + 1;
  for (int s = 0; s <= stacks; ++s) {
    float polar = t0 + (t1 - t0) * s / stacks;
    for (int i = 0; i <= segments; ++i) {
      float az = 2 * kPi * i / segments;
      Vec3 d{std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
      b.vertex(Vec3{0, yCentre, 0} + d * radius, d);
    }
  }
  for (int s = 0; s < stacks; ++s) {
    float p0 = t0 + (t1 - t0) * s / stacks, p1 = t0 + (t1 - t0) * (s + 1) / stacks;
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t v00 = first + static_cast<uint32_t>(s) * across + i, v01 = v00 + 1;
      uint32_t v10 = v00 + across, v11 = v10 + 1;
      // At a pole a whole row falls on one point, so one of the two triangles in each cell has no
      // area and is left out. The tolerance absorbs rounding in the angles.
      if (p0 > 1e-4f) b.triangle(v00, v01, v11);          // not at the north pole
      if (p1 < kPi - 1e-4f) b.triangle(v00, v11, v10);    // not at the south pole
    }
  }
}

// The ramp rises from the low edge at -z to the full-height wall at +z.
void wedge(Builder& b) {
  const float h = 0.5f;
  Vec3 slope = Vec3{0, 1, -1}.normalized();
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});   // bottom
  b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});       // back
  b.quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);         // ramp
  for (float x : {-h, h}) {
    Vec3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
    // The language leaves open which vertex call runs first. Each returns its own index, so only
    // the storage order can vary, not the triangle.
    b.triangle(b.vertex({x, -h, -h}, n), b.vertex({x, -h, h}, n), b.vertex({x, h, h}, n));
  }
}

void terrain(Builder& b, const HeightField* field) {
  // A missing or undersized field yields a flat single cell, so a terrain always has a surface.
  HeightField flat{2, 2, 1, {0, 0, 0, 0}};
  const HeightField& f =
      field && field->columns >= 2 && field->rows >= 2 &&
              field->heights.size() >= static_cast<size_t>(field->columns) * field->rows
          ? *field
          : flat;
  float x0 = -(f.columns - 1) * f.cellSize * 0.5f, z0 = -(f.rows - 1) * f.cellSize * 0.5f;
  for (int r = 0; r < f.rows; ++r)
    for (int c = 0; c < f.columns; ++c) {
      float hl = f.at(std::max(c - 1, 0), r), hr = f.at(std::min(c + 1, f.columns - 1), r);
      float hd = f.at(c, std::max(r - 1, 0)), hu = f.at(c, std::min(r + 1, f.rows - 1));
      // The slope across both neighbours gives the normal: with a cell size of 1, heights 0 to the
      // left and 2 to the right give (-2, 2, 0), leaning away from the rise. At the border the
      // vertex itself stands in for the missing neighbour.
      Vec3 n{(hl - hr), 2 * f.cellSize, (hd - hu)};
      b.vertex({x0 + c * f.cellSize, f.at(c, r), z0 + r * f.cellSize}, n);
    }
  for (int r = 0; r + 1 < f.rows; ++r)
    for (int c = 0; c + 1 < f.columns; ++c) {
      uint32_t i = static_cast<uint32_t>(r * f.columns + c);
      uint32_t right = i + 1, up = i + static_cast<uint32_t>(f.columns), diag = up + 1;
      b.triangle(i, right, diag);
      b.triangle(i, diag, up);
    }
}

}  // namespace

// Shapes fit a unit cube around the origin, except terrain, which takes its size from the field,
// and Custom, which comes back empty. Fewer than 4 segments are raised to 4, which still leaves a
// sphere two stacks.
MeshData generateMesh(MeshKind kind, const HeightField* field, int segments, int capStacks) {
  segments = std::max(segments, 4);
  Builder b;
  switch (kind) {
    case MeshKind::Box: box(b); break;
    case MeshKind::Cylinder:
      ring(b, segments, 0.5f, -0.5f, 0.5f);
      cap(b, segments, 0.5f, 0.5f, 1);
      cap(b, segments, 0.5f, -0.5f, -1);
      break;
    case MeshKind::Sphere: sphereBand(b, segments, segments / 2, 0.5f, 0, 0, kPi); break;
    case MeshKind::Capsule: {
      // A quarter of the segments gives a cap the same angular spacing as a sphere: 16 segments
      // make 4 stacks per cap, against 8 over a whole sphere.
      if (capStacks <= 0) capStacks = std::max(segments / 4, 2);  // one stack makes cones: for specks only
      ring(b, segments, 0.25f, -0.25f, 0.25f);
      sphereBand(b, segments, capStacks, 0.25f, 0.25f, 0, kPi / 2);
      sphereBand(b, segments, capStacks, 0.25f, -0.25f, kPi / 2, kPi);
      break;
    }
    case MeshKind::Plane: b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}); break;
    case MeshKind::Wedge: wedge(b); break;
    case MeshKind::Terrain: terrain(b, field); break;
    case MeshKind::Custom: break;  // content supplies these whole (MeshRenderer::customMesh)
  }
  if (kind == MeshKind::Cylinder || kind == MeshKind::Sphere || kind == MeshKind::Capsule) b.weld();
  b.finish();
  return b.d;
}

// Setting an index past the end grows the list, with default materials filling the gap.
void MeshRenderer::setMaterial(size_t index, Material m) {
  if (index >= materials.size()) materials.resize(index + 1);
  materials[index] = std::move(m);
}

// --- Cameras -------------------------------------------------------------------

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  return Mat4::lookAlong(t.position(), t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
  aspect = aspect > 0 ? aspect : 1;
  // Near is kept above zero and far beyond near, as the projection divides by their difference.
  float n = std::max(nearClip, 1e-4f), f = std::max(farClip, n + 1e-3f);
  if (orthographic) return Mat4::orthographic(orthographicSize * aspect, orthographicSize, n, f);
  return Mat4::perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

// x and y run from 0 to 1 across the view, from the lower left. z is the signed distance along the
// camera's forward axis, not a depth value; callers need it to reject points behind the camera.
Vec3 Camera::worldToViewport(Vec3 world, float aspect) const {
  Vec3 ndc = (projectionMatrix(aspect) * viewMatrix()).transformPoint(world);
  float ahead = dot(world - transform().position(), transform().forward());
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, ahead};
}

// The first enabled camera tagged MainCamera wins whatever its depth. Otherwise the greatest depth
// does, and the earlier camera on a tie. Cameras that draw into a texture don't count, and the
// result is null when none is left.
Camera* Camera::main(const Engine& engine) {
  Camera* best = nullptr;
  for (Camera* c : engine.enabledOfType<Camera>()) {
    if (c->targetTexture) continue;
    if (c->object().compareTag("MainCamera")) return c;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

// --- Particles ---------------------------------------------------------------

float ParticleSystem::random01() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

void ParticleSystem::onCreate() {
  if (playOnAwake) play();
}

void ParticleSystem::onFrame() { simulate(engine().time().deltaTime); }

void ParticleSystem::play() {
  // Seeding waits for the first play or emit and happens once, so an unused system draws nothing
  // from the run's generator. A seed of 0 asks for one from there; later plays continue the same
  // sequence.
  if (!seeded_) {
    rng_.seed(seed ? seed : engine().random().nextSeed());
    seeded_ = true;
  }
  if (!playing_) playTime_ = 0;
  playing_ = true;
}

// Living particles go on moving and ageing unless they are cleared, because simulate handles them
// before it checks playing_.
void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  emitDebt_ = 0;
  if (clearParticles) clear();
}

// Works on a stopped system too, for bursts. Whatever exceeds maxParticles is dropped.
void ParticleSystem::emit(int count) {
  if (!seeded_) {
    rng_.seed(seed ? seed : engine().random().nextSeed());
    seeded_ = true;
  }
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  Particle p;
  Vec3 dir{0, 1, 0};
  Vec3 offset{};
  // Drawn for every shape, even those that don't use it. Adding, removing or reordering draws
  // changes all later particles of a given seed.
  float az = random01() * 2 * kPi;
  switch (shape) {
    case ParticleShape::Point: break;
    case ParticleShape::Sphere: {
      // The arc cosine spreads directions evenly over the sphere instead of crowding the poles.
      // The cube root does the same for the volume: a draw of 0.125 lands at half the radius.
      float polar = std::acos(1 - 2 * random01());
      dir = {std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
      offset = dir * (shapeRadius * std::cbrt(random01()));
      break;
    }
    case ParticleShape::Cone: {
      // shapeAngle is measured from the axis to the cone's side. The base offset below reuses the
      // same azimuth, so particles fly outwards from where they start.
      float spread = shapeAngle * kDegToRad * std::sqrt(random01());
      dir = {std::sin(spread) * std::cos(az), std::cos(spread), std::sin(spread) * std::sin(az)};
      float r = shapeRadius * std::sqrt(random01());
      offset = {r * std::cos(az), 0, r * std::sin(az)};
      break;
    }
    case ParticleShape::Box:
      offset = {(random01() - 0.5f) * boxSize.x, (random01() - 0.5f) * boxSize.y, (random01() - 0.5f) * boxSize.z};
      break;
  }
  p.velocity = dir * startSpeed;
  p.position = offset;
  // World particles are placed once, at birth, and stay behind when the emitter moves. Local ones
  // are converted on reading and follow it.
  if (space == SimulationSpace::World) {
    p.position = transform().transformPoint(offset);
    p.velocity = transform().transformDirection(p.velocity);
  }
  // The minimum keeps the age / lifetime divisions in colorOf and sizeOf valid.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // The system's own velocity is added on top at each step and never stored in the particle, so
    // changing it affects living particles at once.
    p.position += (p.velocity + velocity) * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  playTime_ += dt;
  if (!looping && playTime_ > duration) {
    playing_ = false;
    return;
  }
  // Fractions carry over between frames: at 50 per second and 0.016 s, the first frame owes 0.8
  // and emits none, the second owes 1.6, emits one and keeps 0.6.
  emitDebt_ += emissionRate * dt;
  int due = static_cast<int>(emitDebt_);
  emitDebt_ -= due;
  // Emission beyond the cap is dropped, not saved up for later.
  int room = maxParticles - static_cast<int>(particles_.size());
  emit(std::min(due, std::max(room, 0)));
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
  return space == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

Vec3 ParticleSystem::worldVelocity(const Particle& p) const {
  Vec3 v = p.velocity + velocity;
  return space == SimulationSpace::World ? v : transform().transformDirection(v);
}

Color ParticleSystem::colorOf(const Particle& p) const {
  // The colours are read live, so changing startColor recolours living particles, while sizeOf
  // starts from the size stored at birth.
  return lerp(startColor, endColor, clamp01(p.age / p.lifetime));
}

float ParticleSystem::sizeOf(const Particle& p) const { return lerp(p.size, endSize, clamp01(p.age / p.lifetime)); }

// --- Environment ---------------------------------------------------------------

RenderEnvironment& RenderEnvironment::of(Engine& engine) {
  if (auto* env = engine.system<RenderEnvironment>()) return *env;
  return engine.addSystem<RenderEnvironment>(engine);
}

float RenderEnvironment::fogAmount(float distance) const {
  if (!fogEnabled || distance <= 0) return 0;
  switch (fogMode) {
    case FogMode::Linear:
      // An end at or before the start would divide by zero or less, so the fog becomes a hard step
      // at fogEnd.
      return fogEnd <= fogStart ? (distance >= fogEnd ? 1.0f : 0.0f)
                                : clamp01((distance - fogStart) / (fogEnd - fogStart));
    case FogMode::Exponential: return 1 - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      // With a density of 0.01, both exponential modes reach 0.63 at distance 100, but at 50 this
      // one gives 0.22 against 0.39, keeping near things clearer.
      float d = fogDensity * distance;
      return 1 - std::exp(-d * d);
    }
  }
  return 0;
}

RenderEnvironment::RenderEnvironment(Engine& engine) : engine_(engine) {
  // Lights enabled before the environment existed.
  for (Light* light : engine_.findObjectsOfType<Light>())
    if (light->enabled()) lights_.push_back(light);
}

void RenderEnvironment::lightEnabled(Light& light) {
  // Registering twice has no effect. The list holds plain pointers, so a light has to leave it
  // before it is destroyed.
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void RenderEnvironment::lightDisabled(Light& light) { std::erase(lights_, &light); }

// The environment is made when the world first needs it; a light never adds
// a system itself, as that could happen in the middle of a frame.
void Light::onEnable() {
  if (auto* env = engine().system<RenderEnvironment>()) env->lightEnabled(*this);
}

void Light::onDisable() {
  if (auto* env = engine().system<RenderEnvironment>()) env->lightDisabled(*this);
}

// List order decides between several directional lights, and one that is disabled and enabled
// again moves to the end. With none left, the sun keeps its last values.
void RenderEnvironment::afterFrame() {
  for (auto* light : lights_) {
    if (light->type != LightType::Directional) continue;
    sunDirection = light->transform().forward();
    sunColor = light->color;
    sunIntensity = light->intensity;
    return;
  }
}

}  // namespace ov

namespace ov {

// For meshes whose positions weren't made by Builder. It has to run again after they change; an
// empty mesh gets zero bounds.
void MeshData::computeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3{};
    return;
  }
  boundsMin = boundsMax = positions.front();
  for (const Vec3& p : positions) {
    boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
    boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
  }
}

}  // namespace ov
