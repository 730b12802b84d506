/*
 * Builds the trailer loads out of primitive meshes, one model for each kind of cargo. A kind is
 * first described as plain data, a list of loose pieces with their collider size, density and
 * drawn shapes, and only then turned into scene objects, so the layout helpers never touch the
 * engine. Grid and pyramid helpers place the pieces, and look functions draw a single piece around
 * its own centre. Registration stores a builder under each resource path, and the model is made
 * when that builder is called.
 */
#include "content/assets/cargo_models.h"

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace ov::content {

namespace {

using Cargo = JobDetail::CargoItems;

// --- Building blocks ------------------------------------------------------

// One drawn part of a piece, placed relative to the piece's centre.
struct Shape {
  MeshKind mesh;
  Vec3 position;
  Vec3 size;
  Color color;
  // Degrees, turning the part about its own centre; zero for parts that stand square to the piece.
  Vec3 euler{};
};

// One loose part of the load: a rigid body with a box collider of `extent`.
struct Piece {
  Vec3 centre;  // relative to the bed's top centre
  Vec3 extent;
  float density;  // kg per cubic metre of the collider box
  // For the eye only: shapes affect neither collision nor mass, which come from the extent and
  // density, so a shape may stick out a little.
  std::vector<Shape> shapes;
};

using Load = std::vector<Piece>;

namespace palette {
constexpr Color kPine{0.78f, 0.6f, 0.38f};
constexpr Color kDarkWood{0.42f, 0.28f, 0.15f};
constexpr Color kBark{0.36f, 0.24f, 0.14f};
constexpr Color kHeartwood{0.86f, 0.72f, 0.5f};
constexpr Color kPallet{0.62f, 0.5f, 0.34f};
constexpr Color kSteel{0.6f, 0.62f, 0.64f};
constexpr Color kIron{0.22f, 0.22f, 0.24f};
constexpr Color kStraw{0.93f, 0.82f, 0.45f};
constexpr Color kHay{0.8f, 0.68f, 0.3f};
constexpr Color kTwine{0.5f, 0.36f, 0.2f};
constexpr Color kWhite{0.95f, 0.95f, 0.93f};
}  // namespace palette

Shape box(Vec3 at, Vec3 size, Color color) { return {MeshKind::Box, at, size, color}; }
Shape ball(Vec3 at, Vec3 size, Color color) { return {MeshKind::Sphere, at, size, color}; }
Shape upright(Vec3 at, float diameter, float height, Color color) {
  return {MeshKind::Cylinder, at, {diameter, height, diameter}, color};
}
// A cylinder lying along z (logs, beams of round section).
Shape alongZ(Vec3 at, float diameter, float length, Color color) {
  // The mesh stands along y, so the length goes into the y size and a quarter turn about x lays it
  // down along z.
  return {MeshKind::Cylinder, at, {diameter, length, diameter}, color, {90, 0, 0}};
}
// A cylinder lying along x (reels, bales, short logs).
Shape alongX(Vec3 at, float diameter, float length, Color color) {
  // Same idea as alongZ, but the quarter turn is about z, which brings the length onto x.
  return {MeshKind::Cylinder, at, {diameter, length, diameter}, color, {0, 0, 90}};
}

// Scales brightness and keeps alpha. Factors above 1 brighten and nothing is clamped, so the
// caller keeps the channels in range: cardboard's 0.78 at 1.1 gives 0.858.
Color shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Centres of a grid of cells on the bed: `columns` across (x), `rows` along
// (z), `layers` high, each cell `cell` in size, the whole block centred.
void forEachCell(int columns, int layers, int rows, Vec3 cell, const std::function<void(int, int, int, Vec3)>& each) {
  // Columns run fastest, then rows, then layers. Callers that count pieces as they come rely on
  // this order for their shades.
  for (int layer = 0; layer < layers; ++layer)
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        // Centred across and along, but built upwards from zero, so the lowest layer rests on the
        // bed. Two columns of 1.1 m cells sit at x = -0.55 and 0.55; three would sit at -1.1, 0
        // and 1.1.
        Vec3 centre{(column - (columns - 1) * 0.5f) * cell.x, (layer + 0.5f) * cell.y,
                    (row - (rows - 1) * 0.5f) * cell.z};
        each(column, layer, row, centre);
      }
}

// --- Crates of produce ------------------------------------------------------

// An open crate with its contents heaped on top.
using Filling = std::function<std::vector<Shape>(Vec3 top, Vec3 inside, int index)>;

// Makes eight crates, two across and four along. The collider covers the crate plus `heap` metres
// above it, so `heap` has to be at least as high as the contents rise over the rim, or they poke
// out of the collider.
Load crates(Color wood, Color band, Vec3 crateSize, float heap, const Filling& fill) {
  Load load;
  const Vec3 cell{crateSize.x + 0.05f, crateSize.y + heap, crateSize.z + 0.05f};
  int index = 0;
  forEachCell(2, 1, 4, cell, [&](int, int, int, Vec3 centre) {
    Vec3 extent{crateSize.x, crateSize.y + heap, crateSize.z};
    // Shapes are placed from the piece's centre, which lies above the crate's own centre because
    // of the heap. For apples the extent is 0.45 + 0.2 = 0.65 high, so the bottom is at -0.325,
    // the crate's centre at -0.1 and its rim at 0.125.
    float bottom = -extent.y * 0.5f;
    Piece p{centre, extent, 250, {}};
    p.shapes.push_back(box({0, bottom + crateSize.y * 0.5f, 0}, crateSize, wood));
    // Each band is a slab right through the crate, one centimetre proud on each side, so a single
    // shape shows on all four sides. Hoops, wires and twine below use the same trick.
    for (float at : {0.25f, 0.75f})
      p.shapes.push_back(box({0, bottom + crateSize.y * at, 0}, {crateSize.x + 0.02f, 0.05f, crateSize.z + 0.02f}, band));
    // Five centimetres are left free along each wall; the height is unused by the fillings.
    Vec3 inside{crateSize.x - 0.1f, 0, crateSize.z - 0.1f};
    for (auto& s : fill({0, bottom + crateSize.y, 0}, inside, index++)) p.shapes.push_back(s);
    load.push_back(std::move(p));
  });
  return load;
}

// Round fruit in rows, half sunk into the crate.
Filling fruit(Color skin, Vec3 size, int across, int along, Color second = Color::clear()) {
  // Captures by value, because the returned function runs after these parameters are gone.
  return [=](Vec3 top, Vec3 inside, int index) {
    std::vector<Shape> out;
    for (int i = 0; i < across; ++i)
      for (int j = 0; j < along; ++j) {
        // Spreads the fruit evenly in equal shares of the inner width. Four across 0.95 m are
        // 0.2375 m apart, at about -0.356, -0.119, 0.119 and 0.356.
        float x = (i - (across - 1) * 0.5f) * inside.x / across;
        float z = (j - (along - 1) * 0.5f) * inside.z / along;
        // A second colour with no alpha means a single-coloured filling. Otherwise the colours
        // form a chequerboard, and adding the crate's index flips it from one crate to the next.
        bool alternate = second.a > 0 && (i + j + index) % 2 == 1;
        // The centre lies 0.15 of the height above the rim, so 0.65 of the height shows. A 0.22 m
        // apple rises 0.143 m, within its heap of 0.2 m.
        out.push_back(ball({x, top.y + size.y * 0.15f, z}, size, alternate ? second : skin));
      }
    return out;
  };
}

Filling bottles() {
  return [](Vec3 top, Vec3 inside, int) {
    std::vector<Shape> out;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) {
        // The offsets 1 and 1.5 are the middles of three and four places, which centres the rows.
        float x = (i - 1) * inside.x / 3, z = (j - 1.5f) * inside.z / 4;
        out.push_back(upright({x, top.y, z}, 0.17f, 0.34f, palette::kWhite));
        // The bottle is centred on the rim, so its upper 0.17 m shows. The cap is 0.06 m high
        // around 0.2 m and so begins exactly at the bottle's top and ends at 0.23 m.
        out.push_back(upright({x, top.y + 0.2f, z}, 0.09f, 0.06f, {0.15f, 0.35f, 0.85f}));
      }
    return out;
  };
}

// --- Barrels and cylinders ------------------------------------------------

Load standing(int columns, int rows, float diameter, float height, float density,
              const std::function<std::vector<Shape>(float diameter, float height)>& look) {
  Load load;
  forEachCell(columns, 1, rows, {diameter + 0.06f, height, diameter + 0.06f}, [&](int, int, int, Vec3 centre) {
    // The collider is the square box around the round body, and the density counts for that box.
    // An oil barrel of 0.62 by 0.62 by 0.9 m at 500 comes to about 173 kg.
    load.push_back({centre, {diameter, height, diameter}, density, look(diameter, height)});
  });
  return load;
}

std::vector<Shape> steelDrum(float d, float h, Color body, Color band) {
  // The bands are slightly wider than the drum so that they show, and the lid disc is centred on
  // the top face, so half of its two centimetres stands above it.
  return {upright({}, d, h, body), upright({0, h * 0.22f, 0}, d * 1.04f, 0.05f, band),
          upright({0, -h * 0.22f, 0}, d * 1.04f, 0.05f, band), upright({0, h * 0.5f, 0}, d * 0.96f, 0.02f, shade(body, 0.7f))};
}

std::vector<Shape> woodenCask(float d, float h) {
  // The ball gives the staves their bulge around a narrower cylinder. At the hoops' height of 0.3
  // h it has shrunk to about 0.81 d, inside the cylinder's 0.9 d, so the hoops at 0.98 d stay
  // visible.
  return {upright({}, d * 0.9f, h, palette::kDarkWood), ball({}, {d * 1.05f, h * 0.95f, d * 1.05f}, shade(palette::kPine, 0.8f)),
          upright({0, h * 0.3f, 0}, d * 0.98f, 0.06f, palette::kIron), upright({0, -h * 0.3f, 0}, d * 0.98f, 0.06f, palette::kIron),
          upright({0, h * 0.5f, 0}, d * 0.85f, 0.02f, palette::kHeartwood)};
}

std::vector<Shape> gasBottle(float d, float h) {
  Color red{0.8f, 0.12f, 0.1f};
  // The straight part stops half a diameter below the top to leave room for the shoulder. At 1.3 m
  // high and 0.42 m wide it is 1.09 m long and ends at y = 0.44; the flattened ball there reaches
  // 0.587, and the neck, from 0.54 to 0.66, grows out of it.
  float body = h - d * 0.5f;
  return {upright({0, -h * 0.5f + body * 0.5f, 0}, d, body, red),
          ball({0, -h * 0.5f + body, 0}, {d, d * 0.7f, d}, red),
          upright({0, h * 0.5f - 0.05f, 0}, d * 0.3f, 0.12f, palette::kSteel)};
}

std::vector<Shape> trafficBarrel(float d, float h) {
  Color orange{1.0f, 0.45f, 0.05f};
  // The body is shortened by the 0.08 m foot and raised by half of that, so it stands on the foot
  // and still ends at the top.
  return {upright({0, 0.04f, 0}, d * 0.92f, h - 0.08f, orange), upright({0, h * 0.18f, 0}, d * 0.94f, 0.1f, palette::kWhite),
          upright({0, -h * 0.12f, 0}, d * 0.94f, 0.1f, palette::kWhite),
          upright({0, -h * 0.5f + 0.04f, 0}, d, 0.08f, {0.1f, 0.1f, 0.1f})};
}

std::vector<Shape> sheaf(float d, float h) {
  // Stalks fill the lower part up to 0.2 h, and the wider ball of ears starts just below the
  // middle, so the two overlap without a gap.
  return {upright({0, -h * 0.15f, 0}, d * 0.7f, h * 0.7f, palette::kHay),
          ball({0, h * 0.25f, 0}, {d, h * 0.55f, d}, {0.95f, 0.8f, 0.35f}),
          upright({0, -h * 0.1f, 0}, d * 0.74f, 0.06f, palette::kTwine)};
}

// --- Stacked blocks ---------------------------------------------------------

Load stacked(int columns, int layers, int rows, Vec3 size, float gap, float density,
             const std::function<std::vector<Shape>(Vec3 size, int index)>& look) {
  Load load;
  int index = 0;
  // The gap is added sideways only; layers touch, so upper pieces start out resting on the lower
  // ones.
  forEachCell(columns, layers, rows, {size.x + gap, size.y, size.z + gap}, [&](int, int, int, Vec3 centre) {
    load.push_back({centre, size, density, look(size, index++)});
  });
  return load;
}

std::vector<Shape> cardboard(Vec3 s, int index) {
  Color tan = shade({0.78f, 0.6f, 0.4f}, 0.9f + 0.1f * static_cast<float>(index % 3));
  // The tape is a thin strip centred on the top face, a little longer than the box so that its
  // ends show too.
  return {box({}, s, tan), box({0, s.y * 0.5f, 0}, {s.x * 0.2f, 0.01f, s.z * 1.005f}, {0.9f, 0.85f, 0.7f})};
}

std::vector<Shape> woodenCrate(Vec3 s, int) {
  std::vector<Shape> out{box({}, s, palette::kPine)};
  // Darker boards round every face, and a brace across the long sides.
  for (float y : {-0.45f, 0.45f})
    out.push_back(box({0, s.y * y, 0}, {s.x + 0.02f, s.y * 0.1f, s.z + 0.02f}, palette::kDarkWood));
  // Corner posts reach 0.45 + 0.06 = 0.51 of the width and depth, so they stand slightly proud of
  // the faces.
  for (float x : {-0.45f, 0.45f})
    for (float z : {-0.45f, 0.45f})
      out.push_back(box({s.x * x, 0, s.z * z}, {s.x * 0.12f, s.y, s.z * 0.12f}, palette::kDarkWood));
  // Written out in full because box() takes no rotation. On a 0.95 by 1.25 m side the tilted board
  // spans about 0.94 by 1.15 m, so it stays inside the face. The other side gets the opposite
  // tilt.
  out.push_back({MeshKind::Box, {s.x * 0.5f, 0, 0}, {0.02f, s.y * 0.12f, s.z * 1.1f}, palette::kDarkWood, {-38, 0, 0}});
  out.push_back({MeshKind::Box, {-s.x * 0.5f, 0, 0}, {0.02f, s.y * 0.12f, s.z * 1.1f}, palette::kDarkWood, {38, 0, 0}});
  return out;
}

std::vector<Shape> banknotes(Vec3 s, int) {
  Color green{0.35f, 0.62f, 0.35f};
  std::vector<Shape> out;
  // Bundles stacked in four rows, each with its paper band.
  for (int layer = 0; layer < 4; ++layer) {
    // Middle of each quarter of the height, measured from the bottom: for 0.5 m these are -0.1875,
    // -0.0625, 0.0625 and 0.1875. Each bundle is 0.11 m thick, which leaves a 1.5 cm gap to the
    // next.
    float y = -s.y * 0.5f + s.y * (layer + 0.5f) / 4;
    out.push_back(box({0, y, 0}, {s.x, s.y / 4 - 0.015f, s.z}, shade(green, layer % 2 ? 0.9f : 1.0f)));
  }
  // One box serves as the band of all four bundles. At 0.98 of the height it just covers the top
  // bundle, which ends at 0.2425 of a possible 0.25 m.
  out.push_back(box({0, 0, 0}, {s.x * 1.01f, s.y * 0.98f, s.z * 0.18f}, palette::kWhite));
  return out;
}

std::vector<Shape> brickPallet(Vec3 s, int) {
  Color brick{0.72f, 0.25f, 0.17f}, mortar{0.7f, 0.68f, 0.64f};
  std::vector<Shape> out{box({0, -s.y * 0.5f + 0.06f, 0}, {s.x, 0.12f, s.z}, palette::kPallet)};
  // The courses share what is left above the 0.12 m pallet: at 0.95 m high each gets 0.83 / 5 =
  // 0.166 m.
  float courses = 5, bottom = -s.y * 0.5f + 0.12f, height = (s.y - 0.12f) / courses;
  // The mortar block is narrower than the courses (0.94 against 0.97) and each course fills 0.8 of
  // its height, so the mortar shows as recessed joints.
  out.push_back(box({0, bottom + (s.y - 0.12f) * 0.5f, 0}, {s.x * 0.94f, s.y - 0.12f, s.z * 0.94f}, mortar));
  for (int c = 0; c < courses; ++c)
    out.push_back(box({0, bottom + height * (c + 0.5f), 0}, {s.x * 0.97f, height * 0.8f, s.z * 0.97f}, shade(brick, c % 2 ? 0.92f : 1.0f)));
  return out;
}

std::vector<Shape> gabion(Vec3 s, int index) {
  Color stone{0.55f, 0.53f, 0.5f}, wire{0.3f, 0.32f, 0.33f};
  std::vector<Shape> out{box({}, s * 0.96f, shade(stone, 0.7f))};
  // Stones pressing against the mesh, then the wire grid over them.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float y = (j - 1) * s.y * 0.3f;
      float z = (i - 1) * s.z * 0.3f;
      float tone = 0.85f + 0.05f * static_cast<float>((i + j + index) % 4);
      // Centred at 0.4 of the width, the stones reach just past the collider's face: on a 1.05 m
      // gabion 0.42 + 0.11 = 0.53 m, between the darker core at 0.504 and the wire at 0.54.
      out.push_back(ball({s.x * 0.4f, y, z}, {0.22f, s.y * 0.3f, s.z * 0.3f}, shade(stone, tone)));
      out.push_back(ball({-s.x * 0.4f, y, z}, {0.22f, s.y * 0.3f, s.z * 0.3f}, shade(stone, tone)));
    }
  for (float y : {-0.5f, 0.0f, 0.5f}) out.push_back(box({0, s.y * y, 0}, {s.x + 0.03f, 0.03f, s.z + 0.03f}, wire));
  for (float z : {-0.5f, -0.17f, 0.17f, 0.5f}) out.push_back(box({0, 0, s.z * z}, {s.x + 0.03f, s.y + 0.03f, 0.03f}, wire));
  return out;
}

std::vector<Shape> plywoodStack(Vec3 s, int) {
  std::vector<Shape> out;
  const int sheets = 12;
  for (int i = 0; i < sheets; ++i) {
    float y = -s.y * 0.5f + s.y * (i + 0.5f) / sheets;
    // Sheets take 0.9 of their share, so a 0.6 m stack shows 4.5 cm sheets with 5 mm gaps. The
    // whole stack is still one body.
    out.push_back(box({0, y, 0}, {s.x, s.y / sheets * 0.9f, s.z}, shade(palette::kHeartwood, i % 2 ? 0.88f : 1.0f)));
  }
  return out;
}

std::vector<Shape> beam(Vec3 s, int index) { return {box({}, s, shade(palette::kPine, 0.8f + 0.06f * (index % 3)))}; }

std::vector<Shape> lumberLayer(Vec3 s, int) {
  std::vector<Shape> out;
  const int planks = 7;
  // The planks give up the 4 cm the spacers need. In a 0.2 m layer the spacers fill -0.1 to -0.06
  // and the planks -0.06 to 0.1, so the collider height is used exactly and layers can be stacked
  // without a gap.
  float plank = s.y - 0.04f;
  for (int i = 0; i < planks; ++i) {
    float x = (i - (planks - 1) * 0.5f) * s.x / planks;
    out.push_back(box({x, 0.02f, 0}, {s.x / planks - 0.02f, plank, s.z}, shade(palette::kHeartwood, i % 2 ? 0.9f : 1.0f)));
  }
  // Spacers under each layer let the air through.
  for (float z : {-0.4f, 0.0f, 0.4f}) out.push_back(box({0, -s.y * 0.5f + 0.02f, s.z * z}, {s.x, 0.04f, 0.06f}, palette::kDarkWood));
  return out;
}

std::vector<Shape> strappedBundle(Vec3 s, int) {
  std::vector<Shape> out{box({}, s, palette::kPine)};
  // Thin dark slabs cut one solid block into boards: four across and three upwards draw a 5 by 4
  // pattern on the ends. They stand out only slightly, less than the straps, which therefore lie
  // on top.
  for (int i = 1; i < 5; ++i)
    out.push_back(box({-s.x * 0.5f + s.x * i / 5, 0, 0}, {0.015f, s.y * 1.005f, s.z * 1.002f}, palette::kDarkWood));
  for (int i = 1; i < 4; ++i)
    out.push_back(box({0, -s.y * 0.5f + s.y * i / 4, 0}, {s.x * 1.005f, 0.015f, s.z * 1.002f}, palette::kDarkWood));
  for (float z : {-0.35f, 0.0f, 0.35f}) out.push_back(box({0, 0, s.z * z}, {s.x + 0.03f, s.y + 0.03f, 0.05f}, {0.85f, 0.1f, 0.1f}));
  return out;
}

std::vector<Shape> smallBale(Vec3 s, int index) {
  std::vector<Shape> out{box({}, s, shade(palette::kStraw, 0.92f + 0.04f * (index % 3)))};
  for (float z : {-0.25f, 0.25f}) out.push_back(box({0, 0, s.z * z}, {s.x + 0.02f, s.y + 0.02f, 0.03f}, palette::kTwine));
  return out;
}

std::vector<Shape> bigBale(Vec3 s, int) {
  Color pale{0.96f, 0.9f, 0.62f};
  std::vector<Shape> out{box({}, s, pale)};
  for (float x : {-0.3f, 0.0f, 0.3f}) out.push_back(box({s.x * x, 0, 0}, {0.03f, s.y + 0.02f, s.z + 0.02f}, palette::kTwine));
  return out;
}

// A sack lying flat: a filled pillow with a tie at one end and a label.
std::vector<Shape> sackFlat(Vec3 s, Color cloth, Color label) {
  // The box fills the corners that the ball rounds off. The ball is 1.1 times as high as the
  // collider, so stacked sacks look pressed into each other.
  return {ball({}, {s.x, s.y * 1.1f, s.z}, cloth), box({0, 0, 0}, {s.x * 0.75f, s.y * 0.7f, s.z * 0.85f}, cloth),
          box({0, s.y * 0.36f, 0}, {s.x * 0.45f, 0.02f, s.z * 0.3f}, label),
          upright({0, 0, s.z * 0.47f}, s.y * 0.4f, 0.08f, palette::kTwine)};
}

// A sack standing up, tied at the top.
std::vector<Shape> sackUpright(Vec3 s, Color cloth, Color label) {
  return {ball({0, -s.y * 0.08f, 0}, {s.x, s.y * 0.85f, s.z}, cloth), upright({0, s.y * 0.3f, 0}, s.x * 0.35f, s.y * 0.25f, cloth),
          upright({0, s.y * 0.38f, 0}, s.x * 0.38f, 0.05f, palette::kTwine),
          box({0, -s.y * 0.05f, s.z * 0.42f}, {s.x * 0.5f, s.y * 0.3f, 0.02f}, label)};
}

// --- Round loads --------------------------------------------------------------

Load reels() {
  Load load;
  // Matches the drawing: the flanges are centred at 0.5 m and 0.08 m thick, so they end at 0.54 on
  // each side, 1.08 m in all, and the 0.92 m cable drum fits exactly between them. As the collider
  // is a box, a reel does not roll.
  const Vec3 extent{1.08f, 1.4f, 1.4f};
  forEachCell(2, 1, 3, {extent.x + 0.05f, extent.y, extent.z + 0.2f}, [&](int, int, int, Vec3 c) {
    Piece p{c, extent, 350, {}};
    p.shapes.push_back(alongX({-0.5f, 0, 0}, 1.4f, 0.08f, palette::kPine));
    p.shapes.push_back(alongX({0.5f, 0, 0}, 1.4f, 0.08f, palette::kPine));
    p.shapes.push_back(alongX({}, 1.05f, 0.92f, {0.08f, 0.08f, 0.08f}));
    p.shapes.push_back(alongX({}, 0.35f, 1.1f, palette::kDarkWood));
    load.push_back(std::move(p));
  });
  return load;
}

Load roundBales() {
  Load load;
  const float diameter = 1.25f, width = 1.1f;
  forEachCell(2, 1, 4, {width + 0.05f, diameter, diameter + 0.05f}, [&](int, int, int, Vec3 c) {
    // Width lies across the bed, since the bale's axis is x; the straw discs on both ends hide the
    // edge of the roll.
    load.push_back({c, {width, diameter, diameter}, 180,
                    {alongX({}, diameter, width, palette::kHay), alongX({width * 0.5f, 0, 0}, diameter * 0.9f, 0.02f, palette::kStraw),
                     alongX({-width * 0.5f, 0, 0}, diameter * 0.9f, 0.02f, palette::kStraw)}});
  });
  return load;
}

std::vector<Shape> logLook(float diameter, float length, bool acrossBed, int index) {
  // Both helpers have the same signature, so the choice of direction is made once and the three
  // shapes below share it.
  auto lying = acrossBed ? alongX : alongZ;
  Vec3 end = acrossBed ? Vec3{length * 0.5f, 0, 0} : Vec3{0, 0, length * 0.5f};
  Color bark = shade(palette::kBark, 0.9f + 0.05f * (index % 3));
  return {lying({}, diameter, length, bark), lying(end, diameter * 0.86f, 0.02f, palette::kHeartwood),
          lying(-end, diameter * 0.86f, 0.02f, palette::kHeartwood)};
}

// Logs in a pyramid: `base` logs in the bottom row, one fewer in each row above.
Load logPile(int base, int rows, float diameter, float length, bool acrossBed) {
  Load load;
  int index = 0;
  for (int row = 0; row < rows; ++row) {
    int count = base - row;
    for (int i = 0; i < count; ++i) {
      // A row with one log fewer, centred the same way, falls over the gaps of the row below. With
      // 0.5 m logs the bottom four sit at -0.78, -0.26, 0.26 and 0.78, the next three at -0.52, 0
      // and 0.52.
      float offset = (i - (count - 1) * 0.5f) * (diameter + 0.02f);
      // Rows rise by 0.87 of a diameter, close to the sine of 60 degrees, as round logs do when
      // they nest: 0.25, 0.685 and 1.12 m for 0.5 m logs.
      float y = diameter * 0.5f + row * diameter * 0.87f;
      Vec3 centre = acrossBed ? Vec3{0, y, offset} : Vec3{offset, y, 0};
      Vec3 extent = acrossBed ? Vec3{length, diameter, diameter} : Vec3{diameter, diameter, length};
      load.push_back({centre, extent, 700, logLook(diameter, length, acrossBed, index++)});
    }
  }
  return load;
}

// --- The kinds -------------------------------------------------------------

Load loadFor(Cargo item) {
  const Color wood = palette::kPine, band = palette::kDarkWood;
  switch (item) {
    case Cargo::Apple: return crates(wood, band, {1.05f, 0.45f, 1.2f}, 0.2f, fruit({0.8f, 0.1f, 0.1f}, {0.22f, 0.22f, 0.22f}, 4, 5));
    case Cargo::Barriercylinder: return standing(3, 7, 0.62f, 0.95f, 60, trafficBarrel);
    case Cargo::Bricks: return stacked(2, 1, 4, {1.05f, 0.95f, 1.2f}, 0.08f, 800, brickPallet);
    case Cargo::CableReel: return reels();
    // Counts and sizes together set the footprint: three columns of 0.72 + 0.03 give 2.25 m
    // across, seven rows give 5.25 m along, and two layers make 42 loose boxes.
    case Cargo::CargoBox: return stacked(3, 2, 7, {0.72f, 0.6f, 0.72f}, 0.03f, 150, cardboard);
    case Cargo::Gabion: return stacked(2, 1, 4, {1.05f, 0.9f, 1.2f}, 0.05f, 750, gabion);
    case Cargo::GasCylinder: return standing(4, 10, 0.42f, 1.3f, 400, gasBottle);
    case Cargo::Lemon: return crates(wood, band, {1.05f, 0.4f, 1.2f}, 0.18f, fruit({0.98f, 0.88f, 0.15f}, {0.16f, 0.14f, 0.2f}, 5, 6));
    case Cargo::MilkBottle: return crates({0.2f, 0.45f, 0.9f}, {0.12f, 0.3f, 0.7f}, {1.05f, 0.3f, 1.2f}, 0.3f, bottles());
    case Cargo::MoneyPack: return stacked(4, 1, 7, {0.5f, 0.5f, 0.7f}, 0.04f, 900, banknotes);
    case Cargo::OilBarrel:
      return standing(3, 7, 0.62f, 0.9f, 500, [](float d, float h) { return steelDrum(d, h, {0.1f, 0.2f, 0.55f}, {0.05f, 0.05f, 0.06f}); });
    // Just two heavy pieces, end to end: 2.2 by 0.6 by 2.55 m at 600 is about 2020 kg each.
    case Cargo::Plywood: return stacked(1, 1, 2, {2.2f, 0.6f, 2.55f}, 0.1f, 600, plywoodStack);
    case Cargo::Pumpkin: return crates(wood, band, {1.05f, 0.5f, 1.2f}, 0.35f, fruit({0.95f, 0.48f, 0.08f}, {0.42f, 0.32f, 0.42f}, 2, 3));
    case Cargo::Rice:
      return stacked(3, 2, 5, {0.7f, 0.3f, 1.0f}, 0.04f, 700,
                     [](Vec3 s, int) { return sackFlat(s, {0.95f, 0.93f, 0.86f}, {0.8f, 0.15f, 0.15f}); });
    case Cargo::RoundBale: return roundBales();
    case Cargo::SeedBag:
      return stacked(4, 1, 6, {0.5f, 0.85f, 0.45f}, 0.05f, 600,
                     [](Vec3 s, int) { return sackUpright(s, {0.62f, 0.48f, 0.3f}, {0.2f, 0.55f, 0.2f}); });
    case Cargo::SimpleBarrel:
      return standing(3, 7, 0.62f, 0.9f, 500, [](float d, float h) { return steelDrum(d, h, palette::kSteel, shade(palette::kSteel, 0.6f)); });
    case Cargo::SquareBale: return stacked(4, 2, 5, {0.5f, 0.45f, 1.0f}, 0.02f, 150, smallBale);
    case Cargo::StrawBales: return stacked(2, 2, 2, {1.1f, 0.8f, 2.55f}, 0.05f, 150, bigBale);
    case Cargo::Tjabo:
      return crates(wood, band, {1.05f, 0.4f, 1.2f}, 0.15f,
                    fruit({0.85f, 0.12f, 0.08f}, {0.12f, 0.12f, 0.26f}, 6, 5, {0.2f, 0.6f, 0.15f}));
    case Cargo::WaterMelon:
      return crates(wood, band, {1.05f, 0.5f, 1.2f}, 0.35f, fruit({0.15f, 0.45f, 0.15f}, {0.38f, 0.36f, 0.55f}, 2, 2));
    case Cargo::Wheat: return standing(4, 9, 0.5f, 0.95f, 120, sheaf);
    case Cargo::WoodBarrel: return standing(3, 6, 0.7f, 0.95f, 450, woodenCask);
    case Cargo::WoodBeam: return stacked(6, 3, 1, {0.3f, 0.3f, 5.2f}, 0.05f, 550, beam);
    case Cargo::WoodenCrate: return stacked(2, 1, 4, {1.08f, 0.95f, 1.25f}, 0.05f, 300, woodenCrate);
    // Four, three and two logs, nine in all, lying along the bed.
    case Cargo::WoodLogsOne: return logPile(4, 3, 0.5f, 5.2f, false);
    // Twelve and eleven shorter logs lying across the bed, so the rows run along it.
    case Cargo::WoodLogsTwo: return logPile(12, 2, 0.42f, 2.2f, true);
    case Cargo::WoodLumber: return stacked(1, 5, 1, {2.1f, 0.2f, 5.2f}, 0, 500, lumberLayer);
    case Cargo::WoodLumber2: return stacked(2, 1, 1, {1.05f, 0.75f, 5.2f}, 0.08f, 500, strappedBundle);
  }
  // Reached by a value without a case. The error comes when the model is built, not when it is
  // registered, so a new kind needs its case above.
  throw std::out_of_range("no cargo model for kind " + std::to_string(static_cast<int>(item)));
}

void addShape(Engine& engine, SceneObject& piece, const Shape& shape, int index) {
  SceneObject& part = engine.createObject("Part " + std::to_string(index), &piece.transform());
  part.transform().setLocalPosition(shape.position);
  part.transform().setLocalEulerAngles(shape.euler);
  // The size is applied as scale on the part and not on the piece, which keeps the piece's
  // collider and its other parts in plain metres.
  part.transform().setLocalScale(shape.size);
  part.addWith<MeshRenderer>([&](MeshRenderer& r) {
    r.mesh = shape.mesh;
    r.material().name = "Cargo";
    r.material().color = shape.color;
  });
}

SceneObject& buildPiece(Engine& engine, SceneObject& model, const Piece& piece, int index) {
  SceneObject& object = engine.createObject(std::string(model.name()) + " (" + std::to_string(index) + ")", &model.transform());
  // The tag sits on each loose piece; the model's root does not get it.
  object.setTag("Cargo");
  object.transform().setLocalPosition(piece.centre);
  object.addWith<BoxCollider>([&](BoxCollider& box) { box.size = piece.extent; });
  object.addWith<Rigidbody>([&](Rigidbody& body) {
    // Volume of the collider box times density: an apple crate of 1.05 by 0.65 by 1.2 m at 250
    // weighs about 205 kg. Changing a piece's size changes its weight as well.
    body.mass = piece.extent.x * piece.extent.y * piece.extent.z * piece.density;
    body.angularDrag = 0.2f;
  });
  int part = 0;
  for (const Shape& shape : piece.shapes) addShape(engine, object, shape, part++);
  return object;
}

}  // namespace

std::string cargoModelPath(JobDetail::CargoItems item) {
  // Registration uses this path, so code that loads a model should build the path here too.
  return kCargoResourceFolder + std::string(JobDetail::nameOf(item));
}

SceneObject& buildCargoModel(Engine& engine, JobDetail::CargoItems item) {
  // The root has no body or collider of its own; it only groups the pieces. Its origin is the
  // middle of the load's underside, so it belongs at the top centre of the bed.
  SceneObject& model = engine.createObject(std::string(JobDetail::nameOf(item)));
  int index = 0;
  for (const Piece& piece : loadFor(item)) buildPiece(engine, model, piece, index++);
  return model;
}

void registerCargoModels(Engine& engine) {
  // Counts through the enum by number, which requires its values to run from zero without gaps up
  // to the count.
  for (std::size_t i = 0; i < JobDetail::kCargoItemCount; ++i) {
    auto item = static_cast<JobDetail::CargoItems>(i);
    // The kind is captured by value, since the builder runs after this loop has ended.
    engine.registerResource(cargoModelPath(item), [item](Engine& e) -> SceneObject& { return buildCargoModel(e, item); });
  }
}

}  // namespace ov::content
