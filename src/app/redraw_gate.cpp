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

bool anyCamera(const Engine& engine) { return !engine.enabledOfType<Camera>().empty(); }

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

// Particles move while a system holds or makes some and scaled time runs.
bool particlesMove(const Engine& engine) {
  if (engine.timeScale() <= 0) return false;
  for (ParticleSystem* ps : engine.enabledOfType<ParticleSystem>())
    if (ps->isPlaying() || ps->particleCount() > 0) return true;
  return false;
}

void hashMaterial(Hasher& h, const Material& m) {
  h.value(m.color);
  h.value(m.emission);
  h.value(m.unlit);
  h.value(m.texture);
  h.value(m.textureScale);
}

void hashEnvironment(Hasher& h, const RenderEnvironment& env) {
  h.value(env.skyColor);
  h.value(env.horizonColor);
  h.value(env.ambientColor);
  h.value(env.ambientIntensity);
  h.value(env.sunDirection);
  h.value(env.sunColor);
  h.value(env.sunIntensity);
  h.value(env.moonVisible);
  h.value(env.moonDirection);
  h.value(env.moonColor);
  h.value(env.moonIntensity);
  h.value(env.fogEnabled);
  h.value(env.fogMode);
  h.value(env.fogColor);
  h.value(env.fogStart);
  h.value(env.fogEnd);
  h.value(env.fogDensity);
  h.value(env.cloudCover);
  h.value(env.cloudColor);
  h.value(env.lightningFlash);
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

uint64_t RedrawGate::worldFingerprint(Engine& engine) {
  Hasher h;
  const QualitySettings& q = engine.app().quality;
  h.value(q.presetIndex);
  h.value(q.shadows);
  h.value(q.shadowResolution);
  h.value(q.antiAliasing);
  if (auto* env = engine.system<RenderEnvironment>()) hashEnvironment(h, *env);
  for (Camera* c : engine.enabledOfType<Camera>()) {
    h.value(c);
    h.value(c->fieldOfView);
    h.value(c->nearClip);
    h.value(c->farClip);
    h.value(c->orthographic);
    h.value(c->orthographicSize);
    h.value(c->depth);
    h.value(c->cullingMask);
    h.value(c->clearWithSky);
    h.value(c->clearColor);
    h.value(c->targetTexture.get());
    h.value(c->drawEvery);
    h.value(c->object().compareTag("MainCamera"));
  }
  for (Light* l : engine.enabledOfType<Light>()) {
    h.value(l->type);
    h.value(l->color);
    h.value(l->intensity);
    h.value(l->range);
    h.value(l->spotAngle);
    h.value(l->castsShadows);
  }
  for (MeshRenderer* r : engine.enabledOfType<MeshRenderer>()) {
    h.value(r->mesh);
    h.value(r->object().layer());
    h.value(r->terrain.get());
    h.value(r->customMesh.get());
    h.value(r->cullDistance);
    h.value(r->castShadows);
    h.value(r->receiveShadows);
    for (const Material& m : r->materials) hashMaterial(h, m);
  }
  for (ParticleSystem* ps : engine.enabledOfType<ParticleSystem>()) {
    h.value(ps->particleCount());
    h.value(ps->object().layer());
    h.value(ps->startColor);
    h.value(ps->endColor);
    h.value(ps->startSize);
    h.value(ps->endSize);
    h.value(ps->velocityStretch);
  }
  return h.h;
}

// The change stamp moves with every transform and activity change: while it
// does, the frame is drawn without hashing anything else. On a still frame
// the world's fingerprint catches what changed in place. The first still
// frame after a change only takes the fingerprint: it is drawn anyway while
// the picture settles.
bool RedrawGate::worldChanged(Engine& engine) {
  bool moving = particlesMove(engine);
  uint64_t stamp = engine.changeStamp();
  if (stamp != lastStamp_) {
    lastStamp_ = stamp;
    worldKnown_ = false;
    return true;
  }
  uint64_t now = worldFingerprint(engine);
  bool changed = worldKnown_ && now != lastWorld_;
  lastWorld_ = now;
  worldKnown_ = true;
  return changed || moving;
}

bool RedrawGate::shouldDraw(Engine& engine) {
  uint64_t now = interfaceFingerprint(engine);
  bool draw = forced_ || now != lastInterface_;
  forced_ = false;
  lastInterface_ = now;
  bool visible = anyCamera(engine) && !worldHidden(engine);
  if (visible) {
    if (worldChanged(engine) || !worldVisible_) settle_ = kSettleFrames + 1;
  } else {
    settle_ = 0;  // nothing lags behind a picture of the interface alone
    worldKnown_ = false;
  }
  worldVisible_ = visible;
  if (settle_ > 0) {
    --settle_;
    draw = true;
  }
  return draw;
}

}  // namespace ov::app
