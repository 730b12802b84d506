// What the player sees of the sky: the render environment, the sun light and
// the rain or snow around the viewer.
#include <algorithm>
#include <cmath>

#include "platform/sky.h"

namespace ov {

namespace {

constexpr int kMaxPrecipitationParticles = 4000;
constexpr float kRainStreakSeconds = 0.05f;  // a drop drawn as the way it falls in this time

// A rotation whose forward axis points along `forward` (a unit vector).
Quat lookRotation(Vec3 forward) {
  Vec3 up = Vec3::up();
  Vec3 right = cross(up, forward);
  if (right.length() < 1e-4f) right = cross(Vec3::forward(), forward);
  right = right.normalized();
  const Vec3 newUp = cross(forward, right);
  // Columns: right, up, forward.
  const float m00 = right.x, m01 = newUp.x, m02 = forward.x;
  const float m10 = right.y, m11 = newUp.y, m12 = forward.y;
  const float m20 = right.z, m21 = newUp.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  if (trace > 0) {
    const float s = 0.5f / std::sqrt(trace + 1.0f);
    return Quat{(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s}.normalized();
  }
  if (m00 > m11 && m00 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    return Quat{0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s}.normalized();
  }
  if (m11 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    return Quat{(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s}.normalized();
  }
  const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
  return Quat{(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s}.normalized();
}

// White clouds by day, dark grey ones by night; thick ones darker, lost in
// thick fog, and lit up by lightning.
Color cloudColorFor(const SkyLook& look) {
  const Color night{0.22f, 0.24f, 0.30f};
  const Color lit = lerp(lerp(night, Color::white(), look.daylight), look.fogColor, look.haze);
  const float shade = 1.0f - 0.45f * look.cloudCover * (1.0f - look.haze);
  const float flash = look.lightningFlash;
  return {std::min(1.0f, lit.r * shade + flash), std::min(1.0f, lit.g * shade + flash),
          std::min(1.0f, lit.b * shade + flash), 1};
}

}  // namespace

void SkySystem::createSunAndPrecipitation() {
  environment_ = &RenderEnvironment::of(engine());
  if (!sunLight) {
    SceneObject& sun = engine().createObject("Sun", &transform());
    Light& light = sun.add<Light>();
    light.type = LightType::Directional;
    sunLight.reset(&light);
  }
  SceneObject& fall = engine().createObject("Precipitation", &transform());
  precipitation_.reset(&fall.addWith<ParticleSystem>([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.looping = true;
    p.maxParticles = kMaxPrecipitationParticles;
    p.shape = ParticleShape::Box;
    p.space = SimulationSpace::World;
    p.startSpeed = 0;
    p.gravity = 0;
  }));
}

void SkySystem::applyToEnvironment() const {
  if (!environment_) return;
  RenderEnvironment& env = *environment_;
  env.skyColor = look_.zenithColor;
  env.horizonColor = look_.horizonColor;
  env.ambientColor = look_.ambientColor;
  env.ambientIntensity = 1;
  env.sunDirection = -look_.sunDirection;  // the environment wants the way the light travels
  env.sunColor = look_.sunColor;
  env.sunIntensity = look_.sunIntensity;
  env.moonVisible = look_.moonIntensity > 0;
  env.moonDirection = -look_.moonDirection;
  env.moonIntensity = look_.moonIntensity;
  env.fogEnabled = true;
  env.fogMode = FogMode::Exponential;
  env.fogColor = look_.fogColor;
  env.fogDensity = look_.fogDensity;
  env.cloudCover = look_.cloudCover * (1.0f - look_.haze);  // thick fog hides the clouds above it
  env.cloudColor = cloudColorFor(look_);
  env.lightningFlash = look_.lightningFlash;
}

void SkySystem::applyToSun() const {
  Light* light = sunLight.get();
  if (!light) return;
  light->transform().setRotation(lookRotation(-look_.sunDirection));
  light->color = look_.sunColor;
  light->intensity = look_.sunIntensity;
}

void SkySystem::applyToPrecipitation() {
  ParticleSystem* fall = precipitation_.get();
  if (!fall) return;
  const PrecipitationLook p = precipitationFor(look_);
  if (p.kind == PrecipitationLook::Kind::None) {
    if (fall->isPlaying()) fall->stop();  // what is falling lands first
    return;
  }
  fall->transform().setPosition(viewerPosition() + Vec3{0, p.heightAboveViewer, 0});
  fall->emissionRate = p.particlesPerSecond;
  fall->startLifetime = p.lifetime;
  fall->velocity = {p.drift, -p.fallSpeed, p.drift * 0.5f};
  const bool rain = p.kind == PrecipitationLook::Kind::Rain;
  // Rain falls as streaks, thicker and denser-looking the harder it rains;
  // snow stays round flakes drifting down.
  const float heavy = rain ? clamp01(look_.rain) : clamp01(look_.snow);
  fall->velocityStretch = rain ? kRainStreakSeconds : 0;
  fall->startSize = fall->endSize = p.size * (rain ? 0.7f + 0.6f * heavy : 1.0f + 0.4f * heavy);
  Color c = p.color;
  c.a = rain ? std::min(1.0f, p.color.a * (0.55f + 0.5f * heavy)) : p.color.a;
  fall->startColor = fall->endColor = c;
  fall->boxSize = p.boxHalfExtent * 2.0f;
  if (!fall->isPlaying()) fall->play();
}

}  // namespace ov
