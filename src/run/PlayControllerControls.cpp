// The run's own controls: its button names beyond the shared display, the
// touch-control side and scheme, the gas-pedal hint and the minimap.
#include "platform/vehicle.h"
#include "presentation/AudioController.h"
#include "run/PlayController.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "world/MiniMapFollower.h"

namespace ov {

namespace {

// The position is an offset from the anchor, so the two values only make sense as a pair: with
// anchor x 1, a negative x leads inwards from the right edge; with anchor x 0, a positive x leads
// inwards from the left.
struct Placement {
  Vec2 anchor;
  Vec2 position;
};

void place(RectTransform& rect, Placement p) {
  rect.setAnchor(p.anchor);
  rect.anchoredPosition = p.position;
}

Color kRed(1, 0, 0, 1);
Color kWhite(1, 1, 1, 1);

}  // namespace

// Names are matched against the run's own buttons first; one that matches none goes to
// DrivingScreen, whose answer is returned. RefillFuelTank and WatchVideoAd play their own click,
// so a click() added in their branches would sound twice.
bool PlayController::handleButton(const std::string& name) {
  if (name == "OnPause") startSequence("PauseCo", PauseCo());
  else if (name == "OnResume") OnResume();
  else if (name == "Control") {
    click();
    showPauseSection(true);
  } else if (name == "JobDetails") {
    click();
    showPauseSection(false);
  } else if (name == "Feedback") {
    click();
    FeedbackMoreGamesGenericShareManager::Instance().OpenFeedback();
  } else if (name == "requestmorejobitems") {
    click();
    openLink(engine(), feedbackMailLink());
  } else if (name == "RefillFuelTank") RefillFuelTank();
  else if (name == "WatchVideoAd") WatchVideoAd();
  else if (name == "CloseFuelPopUp") {
    click();
    FuelPopUp->setActive(false);
  } else if (name == "MiniMapBig") {
    click();
    MiniMapBig->setActive(!MiniMapBig->activeSelf());
  } else if (name == "JobCargoSelectionPanel") openJobCargoSelection();
  else if (name == "LetsPlay") letsPlay();
  else if (name == "EasyMode") chooseMode(kEasyMode);
  else if (name == "ToughMode") chooseMode(kToughMode);
  else if (name == "ModeSelectionPanel") {
    // After this swap the player picks with "Easy" or "Tough", which restart the run. "EasyMode"
    // and "ToughMode" are separate names that go to chooseMode.
    click();
    GameOverHolder->setActive(false);
    GameOverModeSelection->setActive(true);
  } else if (name == "Easy") restartIn(kEasyMode);
  else if (name == "Tough") restartIn(kToughMode);
  else return DrivingScreen::handleButton(name);
  return true;
}

// --- control side -------------------------------------------------------------------

void PlayController::ChangeControlSide(int LeftOrRight) {
  click();
  // The argument is a step, not a side. Steps of -1 and 1 wrap between the two sides: from 2, a
  // step of 1 gives 3, which case 3 stores as left and turns back into 1; from 1, a step of -1
  // gives 0, which becomes 2.
  CurrentControlSide += LeftOrRight;
  auto setSide = [&](const char* side, const char* caption, bool leftChosen) {
    // The stored preference, not CurrentControlSide, is what the two layout methods below read, so
    // it has to be written before they run.
    engine().prefs().setString(pref::kControlSide, side);
    ControlSideText->text = caption;
    ChangeControlSideColor(leftChosen ? kRed : kWhite, leftChosen ? kWhite : kRed);
  };
  switch (CurrentControlSide) {
    case 0:
      setSide(pref::kSideRight, "RIGHT", false);
      CurrentControlSide = 2;
      break;
    case 1:
      setSide(pref::kSideLeft, "LEFT", true);
      break;
    case 2:
      setSide(pref::kSideRight, "RIGHT", false);
      break;
    case 3:
      setSide(pref::kSideLeft, "LEFT", true);
      CurrentControlSide = 1;
      break;
    default:
      break;
  }
  SetControlSides();
  SetControlBtnsPositions();
}

void PlayController::ChangeControlSideColor(Color FirstImageColor, Color SecondImageColor) {
  auto paint = [&](const char* child, Color color) {
    SceneObject* option = ControlSideBg->findChild(child);
    Image* image = option ? option->get<Image>() : nullptr;
    // An option without its image raises an error here instead of leaving the highlight silently
    // out of date.
    if (!image) throw MissingReference(std::string("ControlSideBg has no image child '") + child + "'");
    image->color = color;
  };
  paint("Option (1)", FirstImageColor);
  paint("Option (2)", SecondImageColor);
}

void PlayController::SetControlSides() {
  // A stored value other than the left one counts as right here.
  bool left = engine().prefs().getString(pref::kControlSide) == pref::kSideLeft;
  for (auto* holder : {&ArrowsSidesHolder, &SteeringSidesHolder, &TiltSidesHolder}) {
    SceneObject* l = (*holder)->findChild("Left");
    SceneObject* r = (*holder)->findChild("Right");
    // Both children are checked before either is switched, so a holder with one missing is not
    // left half changed.
    if (!l || !r) throw MissingReference("'" + (*holder)->name() + "' lacks its 'Left' or 'Right' child");
    l->setActive(left);
    r->setActive(!left);
  }
}

// The layout table of the touch controls for each side; the handbrake moves
// to the pedal's side under tilt, where no steering control takes its place.
void PlayController::SetControlBtnsPositions() {
  std::string side = engine().prefs().getString(pref::kControlSide);
  // Tilt is read from the live vehicle system, not from the saved scheme, so a caller that changes
  // the scheme must set mobileController first.
  bool tilt = VehicleSystem::of(engine()).mobileController == MobileController::Gyro;
  if (side == pref::kSideRight) {
    // The side names where the steering goes; the gas pedal takes the opposite edge. The arrows
    // keep their order on both sides: here the left one is 480 from the right edge and the right
    // one 200.
    place(*Gas, {{0, 0}, {150, 25}});
    place(*LeftArrow, {{1, 0}, {-480, 125}});
    place(*RightArrow, {{1, 0}, {-200, 125}});
    place(*Steering, {{1, 0}, {-400, 250}});
    // Without tilt the handbrake sits beside the pedal, at 370 against the pedal's 150. Under tilt
    // it moves to the opposite edge, into the area the steering controls would use.
    place(*Handbrake, tilt ? Placement{{1, 0}, {-150, 25}} : Placement{{0, 0}, {370, 25}});
  } else if (side == pref::kSideLeft) {
    place(*Gas, {{1, 0}, {-150, 25}});
    place(*LeftArrow, {{0, 0}, {200, 125}});
    place(*RightArrow, {{0, 0}, {480, 125}});
    place(*Steering, {{0, 0}, {334, 250}});
    place(*Handbrake, tilt ? Placement{{0, 0}, {150, 25}} : Placement{{1, 0}, {-370, 25}});
  }
}

void PlayController::SetVehicleControl(const std::string& control) {
  click();
  VehicleSystem& system = VehicleSystem::of(engine());
  // An unknown name changes neither the scheme nor the saved preference; the buttons are still
  // placed again for the scheme in force.
  bool known = true;
  if (control == pref::kSteeringArrows) {
    SetControlBtns(true, false, false);
    system.mobileController = MobileController::TouchScreen;
  } else if (control == pref::kSteeringWheel) {
    SetControlBtns(false, true, false);
    system.mobileController = MobileController::SteeringWheel;
  } else if (control == pref::kSteeringTilt) {
    SetControlBtns(false, false, true);
    system.mobileController = MobileController::Gyro;
  } else {
    known = false;
  }
  if (known) engine().prefs().setString(pref::kSteeringControl, control);
  // This comes after mobileController is set because the handbrake's place depends on whether tilt
  // is active.
  SetControlBtnsPositions();
}

void PlayController::SetControlBtns(bool arrows, bool steering, bool tilt) {
  auto mark = [](Button& button, bool chosen) {
    // The chosen scheme's button cannot be pressed again, and its shadows mark it as selected.
    button.interactable = !chosen;
    for (auto* shadow : button.object().getAll<Shadow>()) shadow->setEnabled(chosen);
  };
  mark(*ArrowsBtn, arrows);
  mark(*SteeringBtn, steering);
  mark(*TiltBtn, tilt);
}

// --- gas hint and minimap ----------------------------------------------------------------

void PlayController::OnGasPressedCheckIsEngineStart() {
  // With the engine running again the fuel pop-up has no more use, so the gas press closes it
  // before the shared hint is handled.
  if (isEngineRunning && FuelPopUp->activeSelf()) FuelPopUp->setActive(false);
  DrivingScreen::OnGasPressedCheckIsEngineStart();
}

void PlayController::MiniMapNearOrFarSwitch() { miniMapFollower->SetMiniMapPos(); }

}  // namespace ov
