/*
 * Appends simple plants to a caller's mesh. tree() draws a kind and a tint, calls one of three
 * shape helpers and now and then adds a bush. The variation comes from the caller's Random, so the
 * number and order of draws matter: adding or moving one changes the plants drawn after it.
 */
#include "content/assets/vegetation.h"

#include <cmath>

namespace ov::content {

namespace {

const Color kBark{0.38f, 0.26f, 0.15f}, kBirchBark{0.86f, 0.84f, 0.78f};

Color scaled(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A fir: a trunk and two cones of crown.
void fir(MeshBuilder& m, Vec3 base, float height, Color crown) {
  m.cylinder(base + Vec3{0, height * 0.2f, 0}, 0.3f, height * 0.4f, kBark, 6);
  m.cone(base + Vec3{0, height * 0.25f, 0}, 2.4f, height * 0.55f, crown, 8);
  m.cone(base + Vec3{0, height * 0.55f, 0}, 1.7f, height * 0.45f, crown, 8);
}

// A broadleaf tree: a trunk under two overlapping round crowns.
void broadleaf(MeshBuilder& m, Vec3 base, float height, Color crown, Random& random) {
  m.cylinder(base + Vec3{0, height * 0.25f, 0}, 0.32f, height * 0.5f, kBark, 6);
  const float r = height * 0.3f;
  m.blob(base + Vec3{0, height * 0.62f, 0}, {r, r * 0.8f, r}, crown, 6, 3);
  const float a = random() * 2 * kPi;
  m.blob(base + Vec3{std::cos(a) * r * 0.5f, height * 0.78f, std::sin(a) * r * 0.5f}, Vec3{r, r * 0.75f, r} * 0.7f,
         scaled(crown, 1.12f), 5, 3);
}

// A birch or a poplar: a pale, slim trunk and one tall, narrow crown.
void slim(MeshBuilder& m, Vec3 base, float height, Color crown) {
  m.cylinder(base + Vec3{0, height * 0.3f, 0}, 0.2f, height * 0.6f, kBirchBark, 5);
  m.blob(base + Vec3{0, height * 0.62f, 0}, {height * 0.16f, height * 0.36f, height * 0.16f}, crown, 5, 3);
}

}  // namespace

void bush(MeshBuilder& m, Vec3 base, float size, Color leaves) {
  m.blob(base + Vec3{0, size * 0.35f, 0}, {size * 0.7f, size * 0.45f, size * 0.6f}, leaves, 5, 2);
  m.blob(base + Vec3{size * 0.45f, size * 0.25f, size * 0.2f}, Vec3{size * 0.5f, size * 0.35f, size * 0.45f},
         scaled(leaves, 0.9f), 5, 2);
}

void tree(MeshBuilder& m, Vec3 base, float height, Random& random) {
  const float kind = random(), tint = random();
  // The draw gives about 45% firs, 35% broadleaf trees and 20% slim ones. The factors shift the
  // asked height by kind: 10 m becomes 8.5 m for a broadleaf and 10.5 m for a slim tree.
  if (kind < 0.45f) fir(m, base, height, Color(0.1f + tint * 0.08f, 0.28f + tint * 0.12f, 0.13f));
  else if (kind < 0.8f)
    broadleaf(m, base, height * 0.85f, Color(0.2f + tint * 0.18f, 0.38f + tint * 0.14f, 0.12f + tint * 0.04f), random);
  else slim(m, base, height * 1.05f, Color(0.32f + tint * 0.15f, 0.5f + tint * 0.12f, 0.16f));
  if (random() < 0.2f) {
    // About one tree in five gets a bush, 2.5 to 4.5 m from the trunk. Separate declarators fix
    // the order of these two draws; as arguments of one call their order would be unspecified.
    const float a = random() * 2 * kPi, d = 2.5f + random() * 2;
    bush(m, base + Vec3{std::cos(a) * d, -0.1f, std::sin(a) * d}, 1.2f + random() * 1.2f,
         Color(0.2f + tint * 0.1f, 0.36f + tint * 0.1f, 0.12f));
  }
}

}  // namespace ov::content
