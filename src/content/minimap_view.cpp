/*
 * Builds a rig whose camera draws into a 512x512 texture, and the framed image that shows this
 * texture on a canvas. buildMiniMap hands back the follower and the shared picture, and
 * showMiniMap takes them, so it comes second.
 */
#include "content/minimap_view.h"

#include "content/kit.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "world/MiniMapFollower.h"

namespace ov::content {

MiniMapView buildMiniMap(Engine& e, float reach, float farClip) {
  SceneObject& rig = e.createObject("MiniMap");
  auto picture = std::make_shared<RenderTexture>(512, 512);
  SceneObject& camera = child(e, &rig.transform(), "MiniMapCamera");
  camera.addWith<Camera>([&](Camera& c) {
    c.targetTexture = picture;
    c.fieldOfView = 60;
    c.farClip = farClip;
    c.depth = -1;
    c.clearWithSky = false;
    c.clearColor = {0.2f, 0.3f, 0.25f, 1};
  });
  // `reach` scales Far's height and Near's distance back: at 2, Far is 48 up and Near 24 back,
  // while Near stays at -26 and Top at the rig's origin.
  SceneObject& far = child(e, &rig.transform(), "Far", {0, 24 * reach, 0}, {90, 0, 0});
  SceneObject& top = child(e, &rig.transform(), "Top", {0, 0, 0}, {90, 0, 0});
  SceneObject& near = child(e, &rig.transform(), "Near", {0, -26, -12 * reach}, {62, 0, 0});
  camera.transform().setLocalPosition(far.transform().localPosition());
  camera.transform().setLocalRotation(far.transform().localRotation());
  auto& follower = rig.addWith<MiniMapFollower>([&](MiniMapFollower& f) {
    f.MiniMapCamera = camera;
    f.MiniMapFar = far;
    f.MiniMapTop = top;
    f.MiniMapNear = near;
    f.Distance_Between_Player_And_Follower = 0;
  });
  return {&follower, picture};
}

SceneObject& showMiniMap(Engine& e, SceneObject& canvas, const MiniMapView& view, float size, float below) {
  // Anchored at the top right corner but placed by its middle: the default 440 and 30 give {-250,
  // -250}.
  SceneObject& frame = createElement(e, "MiniMapFrame", canvas, {1, 1}, {-30 - size / 2, -below - size / 2}, {size, size});
  addImage(frame, Color(0.1f, 0.1f, 0.1f, 0.85f));
  SceneObject& picture = createElement(e, "MiniMapImage", frame);
  // 30 less than the frame, whose dark fill then shows as a border.
  picture.get<RectTransform>()->sizeDelta = {size - 30, size - 30};
  picture.addWith<Image>([&](Image& i) {
    i.sprite = SpriteKind::Texture;
    i.texture = view.picture;
  });
  return frame;
}

}  // namespace ov::content
