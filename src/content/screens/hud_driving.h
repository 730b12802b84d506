#pragma once
// The one driving display of the run, the tutorial, the test yard and free
// driving, built on the look kit (ui_style.h) and wired into a
// DrivingScreen: the loading panel, the
// play panel with the engine, revs, lamps, speedometer, the button column,
// the speed-limit selector, the side-mirror views, the camera hint, the
// weather pop-up, the touch controls, the key hints and the transparency
// control. Its canvas follows the window's height (ui::displayCanvas), so no
// text is under 16 px from 800x600 up.
#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/ui.h"

namespace ov {
class DrivingScreen;
}

namespace ov::content {

// Size of a side-mirror view's render texture, in pixels.
inline constexpr int kMirrorTextureWidth = 256;
inline constexpr int kMirrorTextureHeight = 128;

// The middle of the display's pop-ups (weather, fuel) from the screen's
// middle: under the speed-limit selector, over the top of the speedometer.
inline constexpr Vec2 kPopUpCentre{0, -85};

struct DrivingHud {
  SceneObject* canvas = nullptr;
  SceneObject* playPanel = nullptr;
  SceneObject* loadingPanel = nullptr;
  SceneObject* status = nullptr;  // the top-left plate: engine, revs, belt (the run adds fuel)
  Button* gas = nullptr;
  Button* handbrake = nullptr;
  Button* leftArrow = nullptr;
  Button* rightArrow = nullptr;
  RectTransform* steering = nullptr;
  SceneObject* arrowsHolder = nullptr;
  SceneObject* steeringHolder = nullptr;
  SceneObject* tiltHolder = nullptr;
  // What the two mirror views show; the truck's mirror cameras draw into them.
  std::shared_ptr<RenderTexture> leftMirror, rightMirror;
};

// Which parts of the display a scene has.
struct DrivingHudOptions {
  bool weatherReport = true;  // the weather button and its pop-up (the scene needs a sky)
  bool mirrors = true;        // the mirror button and the two mirror views
};

// A click on `button` hands `name` to the screen's OnBtnClick.
void bindToScreen(Button& button, DrivingScreen& screen, const std::string& name);

// Builds the display on a new canvas and sets every field of `screen` it
// holds. Call inside a batch, before the screen's creation runs.
DrivingHud buildDrivingHud(Engine& e, DrivingScreen& screen, const DrivingHudOptions& options = {});

// The fuel bar and lamp on the status plate, and the arrow that points at
// the engine switch when the gas is pressed with the engine off.
void buildFuelGauge(Engine& e, DrivingScreen& screen, DrivingHud& hud);

// The transparency control on the play panel: every image and text built
// there so far follows it. Call after the last element of the panel.
void buildTransparencyControl(Engine& e, SceneObject& playPanel);

// The small on-screen minimap: an image of a top-down camera's texture.
SceneObject& buildMiniMapView(Engine& e, SceneObject& parent, std::shared_ptr<RenderTexture> texture);

}  // namespace ov::content
