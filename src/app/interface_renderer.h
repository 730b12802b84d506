#pragma once
// Draws the interface model into a Dear ImGui draw list, back to front:
// effects (shadows, outlines) behind their graphic, images by sprite kind and
// fill, texts with line breaks, wrapping and alignment.
#include <functional>
#include <string>
#include <vector>

#include <imgui.h>

#include "platform/ui.h"

namespace ov::app {

struct InterfaceFonts {
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
};

// One laid-out line of a text.
struct TextLine {
  const char* begin;
  const char* end;
  float width;
};

// Splits a text at its line breaks and, when wrapWidth > 0, at word
// boundaries so that no line is wider than wrapWidth.
std::vector<TextLine> layoutText(const ImFont& font, float size, const std::string& text, float wrapWidth);

class InterfaceRenderer {
 public:
  using TextureLookup = std::function<ImTextureID(const RenderTexture*)>;
  InterfaceRenderer(InterfaceFonts fonts, TextureLookup textures)
      : fonts_(fonts), textures_(std::move(textures)) {}

  void draw(ImDrawList& list, const std::vector<UiDrawItem>& items) const;

 private:
  void drawImage(ImDrawList& list, const UiDrawItem& item, const Image& image, const Rect& r, ImU32 color) const;
  void drawText(ImDrawList& list, const UiDrawItem& item, const Text& text, const Rect& r, ImU32 color) const;
  void drawShape(ImDrawList& list, const UiDrawItem& item, Vec2 offset, Color color) const;

  InterfaceFonts fonts_;
  TextureLookup textures_;
};

}  // namespace ov::app
