/*
 * Sets up a camera rig that draws the surroundings into a texture and puts that texture in a frame
 * on a canvas. buildMiniMap makes the rig and returns a MiniMapView, which showMiniMap then needs
 * for its picture. Camera, view and image share ownership of the one texture.
 */
#include "content/screens/minimap_view.h"

#include "content/kit/kit.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "world/MiniMapFollower.h"

namespace ov::content {

MiniMapView buildMiniMap(Engine& e, const MiniMapRigSettings& settings) {
  SceneObject& rig = e.createObject("MiniMap");
  auto picture = std::make_shared<RenderTexture>(settings.textureSize, settings.textureSize);
  SceneObject& camera = child(e, &rig.transform(), "MiniMapCamera");
  camera.addWith<Camera>([&](Camera& c) {
    c.targetTexture = picture;
    c.fieldOfView = 60;
    c.farClip = settings.farClip;
    c.depth = -1;
    c.drawEvery = 3;  // a map from above changes slowly: twenty pictures a second are enough
    c.clearWithSky = false;
    c.clearColor = settings.clearColor;
  });
  // The spots are children of the rig, so their offsets and tilts are relative to it and travel
  // with it.
  auto spot = [&](const char* name, const MiniMapSpot& s) -> SceneObject& {
    return child(e, &rig.transform(), name, s.at, s.euler);
  };
  SceneObject& far = spot("Far", settings.far);
  SceneObject& top = spot("Top", settings.top);
  SceneObject& near = spot("Near", settings.near);
  if (settings.cameraStartsAtFar) {
    camera.transform().setLocalPosition(far.transform().localPosition());
    camera.transform().setLocalRotation(far.transform().localRotation());
  }
  // Added last because it takes references to the camera and all three spots.
  auto& follower = rig.addWith<MiniMapFollower>([&](MiniMapFollower& f) {
    f.MiniMapCamera = camera;
    f.MiniMapFar = far;
    f.MiniMapTop = top;
    f.MiniMapNear = near;
    if (settings.followerHeight) f.FollowerHeight = *settings.followerHeight;
    f.Distance_Between_Player_And_Follower = settings.followerDistance;
  });
  return {&follower, picture};
}

// With reach 2, Far rises from 24 to 48 and Near moves back from z -12 to -24; Near's y of -26 and
// Top stay as they are.
MiniMapView buildMiniMap(Engine& e, float reach, float farClip) {
  MiniMapRigSettings yard;
  yard.farClip = farClip;
  yard.far.at.y *= reach;
  yard.near.at.z *= reach;
  return buildMiniMap(e, yard);
}

// Offsets count from the canvas's top right corner to the frame's middle: size 440 and below 30
// give (-250, -250), a gap of 30 on both sides.
SceneObject& showMiniMap(Engine& e, SceneObject& canvas, const MiniMapView& view, float size, float below) {
  SceneObject& frame = createElement(e, "MiniMapFrame", canvas, {1, 1}, {-30 - size / 2, -below - size / 2}, {size, size});
  addImage(frame, Color(0.1f, 0.1f, 0.1f, 0.85f));
  SceneObject& picture = createElement(e, "MiniMapImage", frame);
  picture.get<RectTransform>()->sizeDelta = {size - 30, size - 30};
  picture.addWith<Image>([&](Image& i) {
    i.sprite = SpriteKind::Texture;
    i.texture = view.picture;
  });
  return frame;
}

}  // namespace ov::content
