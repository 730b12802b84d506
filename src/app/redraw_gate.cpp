#include "app/redraw_gate.h"

#include <cstring>
#include <functional>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace ov::app {

namespace {

// FNV-1a over raw bytes: stable within a run, which is all a comparison needs.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

// A camera draws a world that moves on its own (sky, weather, a camera
// image in the interface): such frames are always drawn.
bool anyCamera(const Engine& engine) {
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) return true;
  return false;
}

// Whether an opaque interface image covers the whole window (a loading
// screen over the world) with no camera picture drawn above it: then the
// world cannot be seen and only the interface decides.
bool worldHidden(const Engine& engine) {
  auto* ui = engine.system<UiSystem>();
  if (!ui) return false;
  Vec2 screen = ui->screenSize();
  bool covered = false;
  for (const UiDrawItem& item : ui->drawList()) {
    const Image* image = item.image;
    if (!image) continue;
    if (covered && image->sprite == SpriteKind::Texture) return false;  // a camera's picture on top
    const Rect& r = item.rect;
    bool full = r.x <= 0 && r.y <= 0 && r.xMax() >= screen.x && r.yMax() >= screen.y;
    bool opaque = item.color.a >= 0.999f && image->type == ImageType::Simple &&
                  (image->sprite == SpriteKind::Solid ||
                   (image->sprite == SpriteKind::Rounded && image->cornerRadius * item.unitScale < 0.5f));
    if (full && opaque) covered = true;
  }
  return covered;
}

}  // namespace

uint64_t RedrawGate::interfaceFingerprint(const Engine& engine) {
  auto* ui = engine.system<UiSystem>();
  Hasher h;
  if (!ui) return h.h;
  h.value(ui->screenSize().x);
  h.value(ui->screenSize().y);
  for (const UiDrawItem& item : ui->drawList()) {
    h.value(item.graphic);
    h.value(item.rect);
    h.value(item.color);
    h.value(item.unitScale);
    h.value(item.sortingOrder);
    if (item.text) {
      h.bytes(item.text->text.data(), item.text->text.size());
      h.value(item.text->fontSize);
      h.value(item.text->alignment);
      h.value(item.text->bold);
    }
    if (item.image) {
      h.value(item.image->fillAmount);
      h.value(item.image->sprite);
      h.value(item.image->texture.get());
      h.bytes(item.image->iconName.data(), item.image->iconName.size());
      for (const auto& stroke : item.image->strokes) h.bytes(stroke.data(), stroke.size() * sizeof(Vec2));
    }
    for (UiEffect* e : item.effects) {
      h.value(e->effectColor);
      h.value(e->effectDistance);
    }
  }
  return h.h;
}

bool RedrawGate::shouldDraw(const Engine& engine) {
  uint64_t now = interfaceFingerprint(engine);
  bool draw = forced_ || now != last_ || (anyCamera(engine) && !worldHidden(engine));
  forced_ = false;
  last_ = now;
  return draw;
}

}  // namespace ov::app
