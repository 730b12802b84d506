#include "content/components/playmode_mirrors.h"

#include "run/TruckPlayer.h"
#include "world/SetLayer.h"

namespace ov::content {

namespace {

constexpr float kMirrorFov = 32;
constexpr float kMirrorFar = 100;  // what a mirror shows of the road behind

Ref<SceneObject> mirrorCamera(Engine& e, SceneObject& truck, const char* name, Vec3 at, float yaw,
                              std::shared_ptr<RenderTexture> texture) {
  SceneObject& o = e.createObject(name, &truck.transform());
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(Quat::euler(6, yaw, 0));
  o.addWith<Camera>([&](Camera& c) {
    c.targetTexture = std::move(texture);
    c.fieldOfView = kMirrorFov;
    c.farClip = kMirrorFar;
    c.nearClip = 0.3f;
    c.depth = -2;
    c.cullingMask = ~(1u << SetLayer::kLayer);  // the minimap's route is not in the world
  });
  o.setActive(false);
  return o;
}

}  // namespace

// The truck appears during the start-up; fit its mirrors in the first frame
// it is there. With both mirrors on they take turns, one view a frame, so
// the two cost the frame no more than one. Without a window nothing draws
// them: they stay as they are.
void PlayModeMirrors::onFrame() {
  if (!player_) {
    if (auto* player = engine().firstEnabledOfType<TruckPlayer>()) fit(*player);
    return;
  }
  if (engine().app().drawing) alternate();
}

void PlayModeMirrors::fit(TruckPlayer& player) {
  player_.reset(&player);
  SceneObject& truck = player.object();
  if (!player.SideMirrorLeft) player.SideMirrorLeft = mirrorCamera(engine(), truck, "SideMirrorLeft", {-1.5f, 2.5f, 2.2f}, 190, left);
  if (!player.SideMirrorRight)
    player.SideMirrorRight = mirrorCamera(engine(), truck, "SideMirrorRight", {1.5f, 2.5f, 2.2f}, 170, right);
}

void PlayModeMirrors::alternate() {
  if (!player_->SideMirrorLeft || !player_->SideMirrorRight) return;
  Camera* leftView = player_->SideMirrorLeft->get<Camera>();
  Camera* rightView = player_->SideMirrorRight->get<Camera>();
  if (!leftView || !rightView) return;
  bool both = player_->SideMirrorLeft->activeSelf() && player_->SideMirrorRight->activeSelf();
  leftTurn_ = !leftTurn_;
  leftView->setEnabled(!both || leftTurn_);
  rightView->setEnabled(!both || !leftTurn_);
}

}  // namespace ov::content
