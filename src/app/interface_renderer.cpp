#include "app/interface_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/interface_icons.h"

namespace ov::app {

namespace {

ImU32 toU32(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)));
}

ImVec2 v(float x, float y) { return ImVec2(x, y); }

// An icon of the kit's set; an unknown name shows its first letter in a
// ring, so a missing icon is visible rather than silently blank.
void drawIcon(ImDrawList& list, const Image& image, const Rect& r, ImU32 col, ImFont* font) {
  if (drawIconShape(list, image.iconName, r, col, image.clampedFill(), font)) return;
  float s = std::min(r.width, r.height);
  Vec2 c = r.center();
  float h = s * 0.5f;
  list.AddCircle(v(c.x, c.y), h * 0.85f, col, 0, std::max(1.5f, s * 0.1f));
  if (!image.iconName.empty() && font) {
    char letter[2] = {image.iconName[0], 0};
    ImVec2 size = font->CalcTextSizeA(h, FLT_MAX, 0, letter);
    list.AddText(font, h, v(c.x - size.x * 0.5f, c.y - size.y * 0.5f), col, letter);
  }
}

// Arc steps for a corner of radius r: the chords stay within a pixel of the
// arc (under the soft edge), where the general arcs keep to a third of one.
int cornerSteps(float r) {
  const float step = 2 * std::acos(std::max(-1.0f, 1 - 1 / std::max(r, 1.0f)));
  return std::clamp(static_cast<int>(std::ceil(kPi * 0.5f / step)), 2, 12);
}

// Adds a corner's arc of radius r round `c` to the path, a quarter turn
// from the screen angle `from` (y down: kPi is left, 1.5 kPi up).
void cornerArc(ImDrawList& list, ImVec2 c, float r, float from) {
  const int steps = cornerSteps(r);
  for (int i = 0; i <= steps; ++i) {
    const float a = from + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(steps);
    list.PathLineTo(v(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
  }
}

// A filled rectangle with rounded corners. Opaque, it is drawn as plain
// rectangles with small rounded pieces at the corners: the one fan across
// the whole shape is long slivers, and a software rasteriser shades each
// sliver's share of every pixel block it crosses. The plain pieces reach a
// pixel under the corners' soft inner edges, so no seam shows where opaque
// pieces of one colour meet; translucent ones would show the overlap, and
// take the one outline.
void fillRounded(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 col, float radius) {
  const float r = std::min({radius, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f});
  if (r < 1) {
    list.AddRectFilled(a, b, col);
    return;
  }
  // Clockwise on screen from the top left, each from its screen angle.
  const struct { ImVec2 centre; float from; } corners[] = {{v(a.x + r, a.y + r), kPi},
                                                           {v(b.x - r, a.y + r), kPi * 1.5f},
                                                           {v(b.x - r, b.y - r), 0},
                                                           {v(a.x + r, b.y - r), kPi * 0.5f}};
  const bool opaque = ((col >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF;
  if (r < 2 || !opaque) {
    for (const auto& c : corners) cornerArc(list, c.centre, r, c.from);
    list.PathFillConvex(col);
    return;
  }
  const float in = r - 1;
  list.AddRectFilled(v(a.x + in, a.y), v(b.x - in, b.y), col);
  list.AddRectFilled(v(a.x, a.y + in), v(a.x + r, b.y - in), col);
  list.AddRectFilled(v(b.x - r, a.y + in), v(b.x, b.y - in), col);
  for (const auto& c : corners) {
    list.PathLineTo(c.centre);
    cornerArc(list, c.centre, r, c.from);
    list.PathFillConvex(col);
  }
}

// A button's body: a rounded plate with a darker lip along its bottom edge
// that reads as raised; pressed, it sinks by the lip's height and loses it.
void drawButtonBody(ImDrawList& list, const Rect& r, float radius, ImU32 col, bool pressed, float unit) {
  float lip = std::max(2.0f, 5 * unit);
  if (pressed) {
    fillRounded(list, v(r.x, r.y + lip), v(r.xMax(), r.yMax()), col, radius);
    return;
  }
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(col);
  ImU32 shade = ImGui::ColorConvertFloat4ToU32(ImVec4(c.x * 0.6f, c.y * 0.6f, c.z * 0.6f, c.w));
  // Under an opaque body only the lip's bottom band shows: the lip starts
  // where its rounded top corners are still hidden (fewer pixels to fill).
  float lipTop = r.y + lip;
  const float hiddenFrom = r.yMax() - lip - 2 * radius;
  if (c.w >= 1 && hiddenFrom >= r.y + radius) lipTop = std::max(lipTop, hiddenFrom);
  fillRounded(list, v(r.x, lipTop), v(r.xMax(), r.yMax()), shade, radius);
  fillRounded(list, v(r.x, r.y), v(r.xMax(), r.yMax() - lip), col, radius);
}

// A pie from the rectangle's centre covering `fill` of a turn, in convex
// slices, clipped to the rectangle.
void drawRadial(ImDrawList& list, const Rect& r, const Image& image, ImU32 col) {
  float fill = image.clampedFill();
  if (fill <= 0) return;
  static const float kStart[] = {kPi * 0.5f, 0, -kPi * 0.5f, kPi};  // bottom, right, top, left (screen angles)
  float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
  float sweep = 2 * kPi * fill * (image.fillClockwise ? 1.0f : -1.0f);
  Vec2 c = r.center();
  float radius = std::sqrt(r.width * r.width + r.height * r.height) * 0.5f + 1;
  list.PushClipRect(v(r.x, r.y), v(r.xMax(), r.yMax()), true);
  const int slices = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 4))));
  for (int i = 0; i < slices; ++i) {
    float a0 = start + sweep * i / slices, a1 = start + sweep * (i + 1) / slices;
    list.PathLineTo(v(c.x, c.y));
    if (a1 > a0) list.PathArcTo(v(c.x, c.y), radius, a0, a1, 8);
    else {
      list.PathArcTo(v(c.x, c.y), radius, a1, a0, 8);
    }
    list.PathFillConvex(col);
  }
  list.PopClipRect();
}

}  // namespace

std::vector<TextLine> layoutText(const ImFont& font, float size, const std::string& text, float wrapWidth) {
  std::vector<TextLine> lines;
  const char* p = text.c_str();
  const char* end = p + text.size();
  float scale = size / font.FontSize;
  while (true) {
    const char* lineEnd = std::find(p, end, '\n');
    const char* q = p;
    do {
      const char* cut = lineEnd;
      if (wrapWidth > 0) {
        cut = font.CalcWordWrapPositionA(scale, q, lineEnd, wrapWidth);
        if (cut == q && q < lineEnd) cut = q + 1;  // a single glyph wider than the box still advances
      }
      const char* shownEnd = cut;
      while (shownEnd > q && shownEnd[-1] == ' ') --shownEnd;
      float w = font.CalcTextSizeA(size, FLT_MAX, 0, q, shownEnd).x;
      lines.push_back({q, shownEnd, w});
      q = cut;
      while (q < lineEnd && *q == ' ') ++q;
    } while (q < lineEnd);
    if (lineEnd == end) break;
    p = lineEnd + 1;
  }
  return lines;
}

static void drawStrokes(ImDrawList& list, const Image& image, const Rect& r, ImU32 col, float unit) {
  std::vector<ImVec2> points;
  for (const auto& stroke : image.strokes) {
    points.clear();
    for (Vec2 p : stroke) points.push_back(v(r.x + p.x * r.width, r.yMax() - p.y * r.height));
    if (points.size() >= 2)
      list.AddPolyline(points.data(), static_cast<int>(points.size()), col, ImDrawFlags_None,
                       std::max(1.0f, image.strokeWidth * unit));
  }
}

void InterfaceRenderer::drawImage(ImDrawList& list, const UiDrawItem& item, const Image& image, const Rect& full,
                                  ImU32 col) const {
  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    drawRadial(list, full, image, col);
    return;
  }
  Rect r = image.filledRect(full);
  if (r.width <= 0 || r.height <= 0) return;
  switch (image.sprite) {
    case SpriteKind::Solid: list.AddRectFilled(v(r.x, r.y), v(r.xMax(), r.yMax()), col); break;
    case SpriteKind::Rounded: {
      float radius = std::max(0.0f, std::min({image.cornerRadius * item.unitScale, full.width * 0.5f, full.height * 0.5f}));
      const Button* button = image.get<Button>();
      if (button && button->graphic() == &image && image.type == ImageType::Simple) {
        drawButtonBody(list, r, radius, col, button->pressed(), item.unitScale);
        break;
      }
      fillRounded(list, v(r.x, r.y), v(r.xMax(), r.yMax()), col, radius);
      break;
    }
    case SpriteKind::Icon: drawIcon(list, image, r, col, fonts_.bold); break;
    case SpriteKind::Lines: drawStrokes(list, image, full, col, item.unitScale); break;
    case SpriteKind::Texture: {
      ImTextureID tex = image.texture && textures_ ? textures_(image.texture.get()) : nullptr;
      if (!tex) {
        list.AddRectFilled(v(r.x, r.y), v(r.xMax(), r.yMax()), col);
        break;
      }
      // GL textures start at the bottom row; the part shown follows the fill.
      float u0 = (r.x - full.x) / full.width, u1 = (r.xMax() - full.x) / full.width;
      float t0 = 1 - (r.y - full.y) / full.height, t1 = 1 - (r.yMax() - full.y) / full.height;
      list.AddImage(tex, v(r.x, r.y), v(r.xMax(), r.yMax()), v(u0, t0), v(u1, t1), col);
      break;
    }
  }
}

void InterfaceRenderer::drawText(ImDrawList& list, const UiDrawItem& item, const Text& text, const Rect& r,
                                 ImU32 col) const {
  ImFont* font = text.bold && fonts_.bold ? fonts_.bold : fonts_.regular;
  if (!font || text.text.empty()) return;
  float size = text.fontSize * item.unitScale;
  if (size < 1) return;
  auto lines = layoutText(*font, size, text.text, text.wrap ? r.width : 0);
  float lineHeight = size * text.lineSpacing;
  float total = lineHeight * static_cast<float>(lines.size());
  int a = static_cast<int>(text.alignment);
  int column = a % 3, row = a / 3;
  float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - total) * 0.5f : r.yMax() - total;
  for (auto& line : lines) {
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.xMax() - line.width;
    list.AddText(font, size, v(std::floor(x), std::floor(y)), col, line.begin, line.end);
    y += lineHeight;
  }
}

void InterfaceRenderer::drawShape(ImDrawList& list, const UiDrawItem& item, Vec2 offset, Color color) const {
  Rect r = item.rect;
  r.x += offset.x;
  r.y += offset.y;
  if (item.image) drawImage(list, item, *item.image, r, toU32(color));
  if (item.text) drawText(list, item, *item.text, r, toU32(color));
}

void InterfaceRenderer::draw(ImDrawList& list, const std::vector<UiDrawItem>& items) const {
  for (const UiDrawItem& item : items) {
    if (item.color.a <= 0 && item.effects.empty()) continue;
    for (const UiEffect* e : item.effects) {
      Color c = e->effectColor;
      if (e->useGraphicAlpha) c.a *= item.color.a;
      // Canvas units are y up; the screen is y down.
      Vec2 d{e->effectDistance.x * item.unitScale, -e->effectDistance.y * item.unitScale};
      if (dynamic_cast<const Outline*>(e)) {
        for (Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}}) drawShape(list, item, o, c);
      } else {
        drawShape(list, item, d, c);
      }
    }
    drawShape(list, item, {0, 0}, item.color);
  }
}

}  // namespace ov::app
