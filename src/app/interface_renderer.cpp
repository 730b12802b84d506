#include "app/interface_renderer.h"

#include <algorithm>
#include <cmath>

namespace ov::app {

namespace {

ImU32 toU32(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)));
}

ImVec2 v(float x, float y) { return ImVec2(x, y); }

// Vector icons by name; an unknown name shows its first letter in a ring, so
// a missing icon is visible rather than silently blank.
void drawIcon(ImDrawList& list, const std::string& name, const Rect& r, ImU32 col, ImFont* font) {
  float s = std::min(r.width, r.height);
  Vec2 c = r.center();
  float h = s * 0.5f;
  float line = std::max(1.5f, s * 0.1f);
  if (name == "ArrowLeft") {
    list.AddTriangleFilled(v(c.x - h * 0.7f, c.y), v(c.x + h * 0.5f, c.y - h * 0.7f), v(c.x + h * 0.5f, c.y + h * 0.7f), col);
  } else if (name == "ArrowRight" || name == "Play") {
    list.AddTriangleFilled(v(c.x + h * 0.7f, c.y), v(c.x - h * 0.5f, c.y + h * 0.7f), v(c.x - h * 0.5f, c.y - h * 0.7f), col);
  } else if (name == "ArrowUp") {
    list.AddTriangleFilled(v(c.x, c.y - h * 0.7f), v(c.x + h * 0.7f, c.y + h * 0.5f), v(c.x - h * 0.7f, c.y + h * 0.5f), col);
  } else if (name == "ArrowDown") {
    list.AddTriangleFilled(v(c.x, c.y + h * 0.7f), v(c.x - h * 0.7f, c.y - h * 0.5f), v(c.x + h * 0.7f, c.y - h * 0.5f), col);
  } else if (name == "Pause") {
    list.AddRectFilled(v(c.x - h * 0.55f, c.y - h * 0.65f), v(c.x - h * 0.15f, c.y + h * 0.65f), col);
    list.AddRectFilled(v(c.x + h * 0.15f, c.y - h * 0.65f), v(c.x + h * 0.55f, c.y + h * 0.65f), col);
  } else if (name == "Close") {
    list.AddLine(v(c.x - h * 0.6f, c.y - h * 0.6f), v(c.x + h * 0.6f, c.y + h * 0.6f), col, line);
    list.AddLine(v(c.x + h * 0.6f, c.y - h * 0.6f), v(c.x - h * 0.6f, c.y + h * 0.6f), col, line);
  } else if (name == "Check") {
    list.AddLine(v(c.x - h * 0.6f, c.y), v(c.x - h * 0.15f, c.y + h * 0.5f), col, line);
    list.AddLine(v(c.x - h * 0.15f, c.y + h * 0.5f), v(c.x + h * 0.65f, c.y - h * 0.55f), col, line);
  } else if (name == "Plus" || name == "Minus") {
    list.AddRectFilled(v(c.x - h * 0.65f, c.y - line * 0.5f), v(c.x + h * 0.65f, c.y + line * 0.5f), col);
    if (name == "Plus") list.AddRectFilled(v(c.x - line * 0.5f, c.y - h * 0.65f), v(c.x + line * 0.5f, c.y + h * 0.65f), col);
  } else if (name == "Circle") {
    list.AddCircleFilled(v(c.x, c.y), h * 0.9f, col);
  } else if (name == "Ring") {
    list.AddCircle(v(c.x, c.y), h * 0.8f, col, 0, line);
  } else {
    list.AddCircle(v(c.x, c.y), h * 0.85f, col, 0, line);
    if (!name.empty() && font) {
      char letter[2] = {name[0], 0};
      ImVec2 size = font->CalcTextSizeA(h, FLT_MAX, 0, letter);
      list.AddText(font, h, v(c.x - size.x * 0.5f, c.y - size.y * 0.5f), col, letter);
    }
  }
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
      float radius = std::min({image.cornerRadius * item.unitScale, full.width * 0.5f, full.height * 0.5f});
      list.AddRectFilled(v(r.x, r.y), v(r.xMax(), r.yMax()), col, std::max(radius, 0.0f));
      break;
    }
    case SpriteKind::Icon: drawIcon(list, image.iconName, r, col, fonts_.bold); break;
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
