/*
 * Checks that every cargo kind has a model resource under its own name and that the model fits the
 * truck bed. The test walks the cargo enum, loads and instantiates each resource, checks its name,
 * tags and number of drawn parts, then measures it with a box gathered from its mesh renderers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/assets/cargo_models.h"
#include "platform/render.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// The world-space box that the drawn parts of a model cover.
struct Bounds {
  // Starts inside out, so the first point added sets both corners. A model that draws nothing
  // keeps min above max.
  Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

// Mesh bounds are local to each part, so their corners go through that part's transform before
// they are merged.
Bounds drawnBounds(SceneObject& model) {
  Bounds b;
  for (auto* r : model.getAllInChildren<MeshRenderer>()) {
    MeshData mesh = generateMesh(r->mesh, nullptr, 8);
    for (Vec3 corner : {mesh.boundsMin, mesh.boundsMax, Vec3{mesh.boundsMin.x, mesh.boundsMax.y, mesh.boundsMin.z},
                        Vec3{mesh.boundsMax.x, mesh.boundsMin.y, mesh.boundsMax.z}})
      b.add(r->transform().transformPoint(corner));
  }
  return b;
}

TEST(CargoModels, OneResourcePerKindNamedLikeItsMemberThatFitsTheBed) {
  Harness h;
  content::registerCargoModels(h.engine());
  for (std::size_t i = 0; i < JobDetail::kCargoItemCount; ++i) {
    auto item = static_cast<JobDetail::CargoItems>(i);
    std::string name(JobDetail::nameOf(item));
    const Resource* resource = h.engine().loadResource("Cargo/" + name);
    ASSERT_NE(resource, nullptr) << name;
    SceneObject& model = h.engine().instantiate(*resource);
    EXPECT_EQ(model.name(), name);
    ASSERT_GT(model.transform().childCount(), 0u) << name;
    for (auto* piece : model.transform().children()) EXPECT_TRUE(piece->object().compareTag("Cargo")) << name;
    EXPECT_GE(model.getAllInChildren<MeshRenderer>().size(), 3u) << name;

    Bounds b = drawnBounds(model);
    const Vec3 bed = content::kCargoBedSize;
    const float slack = 0.08f;  // bands and lids stand a little proud
    EXPECT_GE(b.min.y, -0.02f) << name << " sinks into the bed";
    EXPECT_LE(b.max.y, bed.y + slack) << name;
    // Measures the farthest reach from the centre line, not the width: a model from -0.2 to 1.4
    // counts as 1.4 and can fail although it is only 1.6 wide.
    EXPECT_LE(std::max(-b.min.x, b.max.x), bed.x * 0.5f + slack) << name;
    EXPECT_LE(std::max(-b.min.z, b.max.z), bed.z * 0.5f + slack) << name;
    h.engine().destroyNow(model);
  }
}

}  // namespace
