// The painted sign type: every depot's name can be lettered, and the
// lettering reads the right way round on both faces of a board.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/kit/sign_text.h"
#include "content/tables/tables.h"

namespace ov {
namespace {

using namespace content;

TEST(SignText, EveryDepotNameIsInTheType) {
  for (const LocationEntry& l : worldTable().locations) EXPECT_TRUE(paintable(l.name)) << l.name;
  EXPECT_TRUE(paintable("Bay 12"));
  EXPECT_FALSE(paintable("Quay-side"));
  EXPECT_FALSE(paintable("\xc3\x85lesund"));
}

struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int facingAway = 0;  // faces whose normal is not the board's outward one
};

Extent painted(const std::string& text, float yaw, Vec3 outward) {
  MeshBuilder m;
  paintText(m, text, {}, yaw, 7, Color::white());
  auto mesh = m.build();
  Extent e;
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vec3 p = mesh->positions[i];
    e.minX = std::min(e.minX, p.x), e.maxX = std::max(e.maxX, p.x);
    e.minY = std::min(e.minY, p.y), e.maxY = std::max(e.maxY, p.y);
    if (dot(mesh->normals[i], outward) < 0.99f) ++e.facingAway;
  }
  return e;
}

TEST(SignText, LettersReadAlongTheBoardFacingItsViewer) {
  // "HI" 7 m tall: cells of 1 m, 11 cells wide; the H's left stroke starts
  // the word, the I's serifs end a cell short of its box.
  EXPECT_FLOAT_EQ(paintedWidth("HI", 7), 11);
  const Extent front = painted("HI", 0, {0, 0, -1});
  EXPECT_FLOAT_EQ(front.minX, -5.5f);
  EXPECT_FLOAT_EQ(front.maxX, 4.5f);
  EXPECT_FLOAT_EQ(front.minY, -3.5f);
  EXPECT_FLOAT_EQ(front.maxY, 3.5f);
  EXPECT_EQ(front.facingAway, 0);
  // Turned to the board's back face it reads the other way along x.
  const Extent back = painted("HI", 180, {0, 0, 1});
  EXPECT_NEAR(back.minX, -4.5f, 1e-4f);
  EXPECT_NEAR(back.maxX, 5.5f, 1e-4f);
  EXPECT_EQ(back.facingAway, 0);
  EXPECT_EQ(painted("", 0, {0, 0, -1}).facingAway, 0);
}

}  // namespace
}  // namespace ov
