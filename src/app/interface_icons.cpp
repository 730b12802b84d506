/*
 * Draws named vector icons into a Dear ImGui draw list. A name is looked up in a table of small
 * drawing functions, and the one found receives a Pen that maps a box of -1..1 units onto the
 * target rectangle, so shapes are written once and scale with the icon. The dial parts share one
 * angle mapping, which keeps face, needle and marks aligned when they are drawn over each other in
 * the same rectangle. Nothing is kept between calls except the table itself.
 */
#include "app/interface_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace ov::app {

namespace {

// With y down, 150 degrees points left and below the centre. Adding the sweep gives 390, which is
// 30 degrees at the lower right, so the 120 degree gap sits evenly at the bottom.
constexpr float kDialStart = kPi * 5 / 6;    // lower left
constexpr float kDialSweep = kPi * 4 / 3;    // 240 degrees, clockwise

// What an icon drawing needs: the centre, half the side, a line width.
struct Pen {
  // Borrowed from the caller, so a Pen must not outlive the draw call it was made for.
  ImDrawList& list;
  Vec2 c;
  float h;
  float line;
  ImU32 col;
  // Read by the needle and the mark of a dial; the other drawings ignore it.
  float amount;
  // May be null, in which case letters are left out.
  ImFont* font;
  // With the centre at (100, 100) and h 16, at(-1, 0.5) is (84, 108).
  ImVec2 at(float x, float y) const { return ImVec2(c.x + x * h, c.y + y * h); }  // -1..1 box units
  void rect(float x0, float y0, float x1, float y1, float round = 0) const {
    list.AddRectFilled(at(x0, y0), at(x1, y1), col, round * h);
  }
  void frame(float x0, float y0, float x1, float y1, float round = 0) const {
    list.AddRect(at(x0, y0), at(x1, y1), col, round * h, 0, line);
  }
  // The width is a multiple of the icon's line width, not box units, so strokes keep the minimum
  // thickness set in drawIconShape.
  void seg(float x0, float y0, float x1, float y1, float width = 1) const {
    list.AddLine(at(x0, y0), at(x1, y1), col, line * width);
  }
  void tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
    list.AddTriangleFilled(at(x0, y0), at(x1, y1), at(x2, y2), col);
  }
  void disc(float x, float y, float r) const { list.AddCircleFilled(at(x, y), r * h, col, 24); }
  void ring(float x, float y, float r, float width = 1) const { list.AddCircle(at(x, y), r * h, col, 32, line * width); }
  // The arc is always centred on the icon. Angles are in radians and grow clockwise on screen;
  // stroking also empties the list's path, ready for the next shape.
  void arc(float r, float a0, float a1, float width = 1) const {
    list.PathArcTo(at(0, 0), r * h, a0, a1, 24);
    list.PathStroke(col, 0, line * width);
  }
  void letter(const char* text, float size) const {
    if (!font) return;
    // The text is measured at its final size first, because AddText places the top left corner and
    // the letter has to sit on the centre.
    ImVec2 s = font->CalcTextSizeA(size * h, FLT_MAX, 0, text);
    list.AddText(font, size * h, ImVec2(c.x - s.x * 0.5f, c.y - s.y * 0.5f), col, text);
  }
};

void arrow(const Pen& p, float dir) {  // dir -1 left, +1 right: head and stem
  p.tri(dir * 0.85f, 0, dir * 0.05f, -0.7f, dir * 0.05f, 0.7f);
  // Min and max keep the left edge first for both directions: the stem runs from -0.75 to 0.1 for
  // +1 and from -0.1 to 0.75 for -1. It reaches 0.05 into the head so that no gap shows.
  p.rect(std::min(dir * -0.75f, dir * 0.1f), -0.28f, std::max(dir * -0.75f, dir * 0.1f), 0.28f);
}

// The lamp is the left half of a disc, with its beams on the right. A beamDrop of 0 keeps them
// level, and a positive one slopes them down, since y grows downwards.
void headlight(const Pen& p, float beamDrop) {
  p.list.PathArcTo(p.at(-0.15f, 0), 0.55f * p.h, kPi * 0.5f, kPi * 1.5f, 16);
  p.list.PathFillConvex(p.col);
  p.rect(-0.2f, -0.55f, -0.05f, 0.55f);
  for (float y : {-0.45f, 0.0f, 0.45f}) p.seg(0.15f, y, 0.85f, y + beamDrop, 0.9f);
}

void dialTicks(const Pen& p) {
  p.arc(0.92f, kDialStart, kDialStart + kDialSweep, 0.5f);
  for (int i = 0; i <= 10; ++i) {
    float a = dialAngle(i / 10.0f);
    // Eleven ticks stand 24 degrees apart; the six even ones are longer and thicker than the five
    // odd ones.
    float inner = i % 2 == 0 ? 0.74f : 0.82f;
    p.list.AddLine(ImVec2(p.c.x + std::cos(a) * inner * p.h, p.c.y + std::sin(a) * inner * p.h),
                   ImVec2(p.c.x + std::cos(a) * 0.92f * p.h, p.c.y + std::sin(a) * 0.92f * p.h), p.col,
                   p.line * (i % 2 == 0 ? 0.6f : 0.4f));
  }
}

using Drawer = std::function<void(const Pen&)>;

// The table is built on the first call and kept for the rest of the run. Its functions capture
// nothing and take all they need from the Pen, so one table serves each size and colour.
const std::unordered_map<std::string, Drawer>& drawers() {
  static const std::unordered_map<std::string, Drawer> table = {
      {"ArrowLeft", [](const Pen& p) { p.tri(-0.7f, 0, 0.5f, -0.7f, 0.5f, 0.7f); }},
      {"ArrowRight", [](const Pen& p) { p.tri(0.7f, 0, -0.5f, 0.7f, -0.5f, -0.7f); }},
      {"Play", [](const Pen& p) { p.tri(0.7f, 0, -0.5f, 0.7f, -0.5f, -0.7f); }},
      {"ArrowUp", [](const Pen& p) { p.tri(0, -0.7f, 0.7f, 0.5f, -0.7f, 0.5f); }},
      {"ArrowDown", [](const Pen& p) { p.tri(0, 0.7f, -0.7f, -0.5f, 0.7f, -0.5f); }},
      {"Back", [](const Pen& p) { arrow(p, -1); }},
      {"IndicatorLeft", [](const Pen& p) { arrow(p, -1); }},
      {"IndicatorRight", [](const Pen& p) { arrow(p, 1); }},
      {"Pause", [](const Pen& p) { p.rect(-0.55f, -0.65f, -0.15f, 0.65f); p.rect(0.15f, -0.65f, 0.55f, 0.65f); }},
      {"Close", [](const Pen& p) { p.seg(-0.6f, -0.6f, 0.6f, 0.6f); p.seg(0.6f, -0.6f, -0.6f, 0.6f); }},
      {"Check", [](const Pen& p) { p.seg(-0.6f, 0, -0.15f, 0.5f); p.seg(-0.15f, 0.5f, 0.65f, -0.55f); }},
      {"Plus", [](const Pen& p) { p.seg(-0.65f, 0, 0.65f, 0); p.seg(0, -0.65f, 0, 0.65f); }},
      {"Minus", [](const Pen& p) { p.seg(-0.65f, 0, 0.65f, 0); }},
      {"Circle", [](const Pen& p) { p.disc(0, 0, 0.95f); }},
      {"Ring", [](const Pen& p) { p.ring(0, 0, 0.8f); }},
      {"Lock",
       [](const Pen& p) {
         p.rect(-0.6f, -0.05f, 0.6f, 0.8f, 0.12f);
         // From kPi to 2 kPi the arc passes over the top. Its ends lie at x -0.38 and 0.38, where
         // the two legs stand.
         p.arc(0.38f, kPi, 2 * kPi);
         p.seg(-0.38f, -0.3f, -0.38f, 0);
         p.seg(0.38f, -0.3f, 0.38f, 0);
       }},
      {"Home",
       [](const Pen& p) {
         p.tri(0, -0.85f, 0.85f, -0.05f, -0.85f, -0.05f);
         p.rect(-0.6f, -0.1f, 0.6f, 0.8f);
       }},
      {"Settings",
       [](const Pen& p) {
         for (int i = 0; i < 8; ++i) {
           float a = i * kPi / 4;
           // The teeth start on the ring's radius of 0.45, so they join it without a gap.
           p.seg(std::cos(a) * 0.45f, std::sin(a) * 0.45f, std::cos(a) * 0.85f, std::sin(a) * 0.85f, 2.2f);
         }
         p.ring(0, 0, 0.45f, 2);
       }},
      {"Hazard",
       [](const Pen& p) {
         p.list.AddTriangle(p.at(0, -0.85f), p.at(0.9f, 0.75f), p.at(-0.9f, 0.75f), p.col, p.line * 1.2f);
         p.list.AddTriangle(p.at(0, -0.3f), p.at(0.4f, 0.42f), p.at(-0.4f, 0.42f), p.col, p.line * 0.9f);
       }},
      {"SeatBelt",
       [](const Pen& p) {
         p.disc(0, -0.62f, 0.24f);
         // Shoulders and arms, open at the bottom, and the strap across.
         p.list.PathLineTo(p.at(-0.6f, 0.9f));
         // This arc starts at x -0.2 - 0.4 = -0.6, straight above the first point, which makes the
         // arm vertical. The path itself joins the two arcs along the shoulders at y -0.42.
         p.list.PathArcTo(p.at(-0.2f, -0.02f), 0.4f * p.h, kPi, kPi * 1.5f, 8);
         p.list.PathArcTo(p.at(0.2f, -0.02f), 0.4f * p.h, kPi * 1.5f, kPi * 2, 8);
         p.list.PathLineTo(p.at(0.6f, 0.9f));
         p.list.PathStroke(p.col, 0, p.line);
         p.seg(-0.3f, -0.25f, 0.42f, 0.72f, 1.4f);
         p.rect(0.25f, 0.55f, 0.6f, 0.85f);
       }},
      {"Fuel",
       [](const Pen& p) {
         p.rect(-0.7f, -0.8f, 0.25f, 0.85f, 0.1f);
         p.rect(-0.85f, 0.7f, 0.4f, 0.88f);
         p.seg(0.25f, -0.45f, 0.6f, -0.15f);
         p.seg(0.6f, -0.15f, 0.6f, 0.45f);
         p.seg(0.6f, 0.45f, 0.8f, 0.45f);
       }},
      {"Engine",
       [](const Pen& p) {
         p.frame(-0.55f, -0.4f, 0.55f, 0.55f, 0.05f);
         p.rect(-0.3f, -0.65f, 0.3f, -0.4f);
         p.rect(-0.85f, -0.1f, -0.55f, 0.25f);
         p.rect(0.55f, -0.2f, 0.85f, 0.35f);
       }},
      {"Horn",
       [](const Pen& p) {
         p.rect(-0.85f, -0.2f, -0.45f, 0.2f);
         // The two triangles share a diagonal and together fill the four-sided bell.
         p.tri(-0.45f, -0.15f, 0.2f, -0.6f, 0.2f, 0.6f);
         p.tri(-0.45f, -0.15f, 0.2f, 0.6f, -0.45f, 0.15f);
         p.arc(0.55f, -0.6f, 0.6f, 0.8f);
         p.arc(0.85f, -0.55f, 0.55f, 0.8f);
       }},
      {"Headlight", [](const Pen& p) { headlight(p, 0.3f); }},
      {"HighBeam", [](const Pen& p) { headlight(p, 0); }},
      {"Camera",
       [](const Pen& p) {
         p.frame(-0.85f, -0.45f, 0.85f, 0.6f, 0.12f);
         p.rect(-0.35f, -0.65f, 0.2f, -0.45f);
         p.ring(0, 0.07f, 0.3f);
       }},
      {"Mirror",
       [](const Pen& p) {
         p.frame(-0.8f, -0.55f, 0.5f, 0.25f, 0.3f);
         p.seg(0.3f, 0.25f, 0.7f, 0.8f);
       }},
      {"Map",
       [](const Pen& p) {
         // The points go along the top edge from left to right and back along the bottom, as the
         // closed outline needs. The folds below join the bends at x -0.3 and 0.3.
         const ImVec2 pts[] = {p.at(-0.85f, -0.6f), p.at(-0.3f, -0.8f), p.at(0.3f, -0.6f), p.at(0.85f, -0.8f),
                               p.at(0.85f, 0.6f),   p.at(0.3f, 0.8f),   p.at(-0.3f, 0.6f), p.at(-0.85f, 0.8f)};
         p.list.AddPolyline(pts, 8, p.col, ImDrawFlags_Closed, p.line);
         p.seg(-0.3f, -0.8f, -0.3f, 0.6f, 0.7f);
         p.seg(0.3f, -0.6f, 0.3f, 0.8f, 0.7f);
       }},
      {"Weather",
       [](const Pen& p) {
         p.disc(-0.35f, 0, 0.35f);
         p.disc(0.15f, -0.2f, 0.45f);
         p.disc(0.5f, 0.1f, 0.3f);
         // Fills the hollows between the discs to give the cloud a flat base.
         p.rect(-0.35f, 0.05f, 0.5f, 0.4f);
         for (float x : {-0.35f, 0.05f, 0.45f}) p.seg(x, 0.55f, x - 0.12f, 0.85f, 0.8f);
       }},
      {"Handbrake",
       [](const Pen& p) {
         p.ring(0, 0, 0.62f);
         // These angles cover the quarter turn on the left, and the next arc covers the one on the
         // right.
         p.arc(0.88f, kPi * 0.75f, kPi * 1.25f);
         p.arc(0.88f, -kPi * 0.25f, kPi * 0.25f);
         p.letter("P", 0.9f);
       }},
      {"GasPedal",
       [](const Pen& p) {
         // A tall pedal plate, wider at the top, with its tread.
         const ImVec2 pts[] = {p.at(-0.5f, -0.85f), p.at(0.5f, -0.85f), p.at(0.36f, 0.85f), p.at(-0.36f, 0.85f)};
         p.list.AddPolyline(pts, 4, p.col, ImDrawFlags_Closed, p.line);
         for (float y : {-0.5f, -0.17f, 0.16f, 0.49f}) p.seg(-0.25f, y, 0.25f, y, 0.8f);
       }},
      {"BrakePedal",
       [](const Pen& p) {
         const ImVec2 pts[] = {p.at(-0.8f, -0.5f), p.at(0.8f, -0.5f), p.at(0.65f, 0.5f), p.at(-0.65f, 0.5f)};
         p.list.AddPolyline(pts, 4, p.col, ImDrawFlags_Closed, p.line);
         for (float x : {-0.4f, -0.13f, 0.13f, 0.4f}) p.seg(x, -0.25f, x, 0.25f, 0.8f);
       }},
      {"SteeringWheel",
       [](const Pen& p) {
         p.ring(0, 0, 0.82f, 1.5f);
         p.disc(0, 0, 0.2f);
         p.seg(-0.8f, 0, 0.8f, 0);
         p.seg(0, 0, 0, 0.8f);
       }},
      {"Speed",
       [](const Pen& p) {
         p.arc(0.8f, kDialStart, kDialStart + kDialSweep);
         // A fixed pose, not a reading: 0.7 lies at 150 + 168 = 318 degrees, up and to the right.
         float a = dialAngle(0.7f);
         p.seg(0, 0, std::cos(a) * 0.65f, std::sin(a) * 0.65f);
         p.disc(0, 0, 0.14f);
       }},
      {"Rpm",
       [](const Pen& p) {
         p.arc(0.8f, kDialStart, kDialStart + kDialSweep);
         for (int i = 0; i <= 4; ++i) {
           float a = dialAngle(i / 4.0f);
           p.seg(std::cos(a) * 0.55f, std::sin(a) * 0.55f, std::cos(a) * 0.8f, std::sin(a) * 0.8f, 0.7f);
         }
         // A fixed pose at 150 + 84 = 234 degrees, up and to the left.
         float a = dialAngle(0.35f);
         p.seg(0, 0, std::cos(a) * 0.6f, std::sin(a) * 0.6f);
       }},
      {"DialFace", dialTicks},
      {"DialNeedle",
       [](const Pen& p) {
         // From the middle's edge out, so the read-out in the middle stays clear.
         float a = dialAngle(p.amount);
         // The tip at 0.86 stops short of the face's arc at 0.92.
         p.seg(std::cos(a) * 0.45f, std::sin(a) * 0.45f, std::cos(a) * 0.86f, std::sin(a) * 0.86f, 0.7f);
       }},
      {"DialMark",
       [](const Pen& p) {
         float a = dialAngle(p.amount);
         // The mark crosses the whole band of ticks and sticks out past the arc at 0.92, so it
         // stays visible on top of a tick.
         p.seg(std::cos(a) * 0.7f, std::sin(a) * 0.7f, std::cos(a) * 0.98f, std::sin(a) * 0.98f, 0.9f);
       }},
  };
  return table;
}

}  // namespace

// Amounts outside 0..1 rest at the nearer end of the dial. The middle, 0.5, gives 150 + 120 = 270
// degrees, straight up.
float dialAngle(float amount) { return kDialStart + kDialSweep * clamp01(amount); }

bool drawIconShape(ImDrawList& list, const std::string& name, const Rect& r, ImU32 color, float amount, ImFont* font) {
  auto it = drawers().find(name);
  if (it == drawers().end()) return false;
  float s = std::min(r.width, r.height);
  // A tenth of the side, but at least 1.5 pixels: a 32 pixel icon gets 3.2, and a 10 pixel one
  // gets 1.5 instead of 1.
  float line = std::max(1.5f, s * 0.1f);
  // This is a prefix test, so a new icon whose name starts with "Dial" gets the thin strokes too.
  // At 200 pixels the line is 10 instead of 20.
  if (name.rfind("Dial", 0) == 0) line = std::max(1.5f, s * 0.05f);  // dials are big: thinner strokes
  // The values must follow the order of Pen's fields. Half the shorter side as the unit keeps the
  // box square and centred in an oblong rectangle.
  it->second(Pen{list, r.center(), s * 0.5f, line, color, amount, font});
  return true;
}

}  // namespace ov::app
