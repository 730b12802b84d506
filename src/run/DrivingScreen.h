#pragma once
// The heads-up display shared by the driving run and the tutorial: horn,
// weather report, headlights, indicators, side mirrors, engine, seat belt,
// gear, camera views, speed limit and handbrake. The two screens differ only
// in the settings below; each adds its own buttons by overriding
// handleButton and calling this one for the shared names.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/vehicle.h"
#include "vehicle/ScreenController.h"

namespace ov {

class TruckVehicleController;

// Where the run and the tutorial differ.
struct DrivingScreenSettings {
  float speedStep = 3;            // km/h per speed-limit press
  int speedChangeStepMax = 3;     // the step counter changes the speed at 1..this
  int speedStepCounterMax = 4;    // and is then clamped to 0..this
  float handBrakeDragStep = 0.5f; // drag added per frame of the handbrake ramp
  bool switchesTruckLights = true;   // headlight and brake-light groups follow the buttons
  bool switchesTruckMirrors = true;  // the truck's own mirrors follow the mirror button
  bool blinksReverseLight = true;    // the reversing-light group blinks in reverse
  bool setsNearClip = false;         // each camera mode change sets the near clip to 0.1
};

class DrivingScreen : public ScreenController {
 public:
  // --- Scene data -------------------------------------------------------------
  Ref<SceneObject> PlayPanel, LoadingPanel;
  Ref<Text> LoadingText, DriveText, ReverseText;  // ReverseText's object carries the beeper
  Ref<Slider> LoadingSlider;
  Ref<SceneObject> SideMirrorLeft, SideMirrorRight;
  Ref<SceneObject> LightOff, LightHighBeam, LightLowBeam, WeatherPopUp;
  AudioClipPtr WeatherMale;
  std::vector<AudioClipPtr> HornClips;
  Ref<AudioSource> HornAudioSource, WeatherAudioSource;
  AudioClipPtr SeatBeltWarning, SeatBeltFastened;
  Ref<AudioSource> SeatBeltAudioSource;
  Ref<Text> CameraNumberText;
  AudioClipPtr HandBrakePressureClip, HandBrakeClip;
  Ref<AudioSource> TruckBrakeAudioSource;
  Ref<SceneObject> Camera360;  // carries an image
  Ref<SceneObject> SpeedChangeHolder;
  Ref<Text> TruckMaxSpeedText;
  Ref<Image> SpeedIcon;
  Ref<Text> SpeedText;
  int32_t MaxSpeedStep = 0;
  Ref<AudioSource> IndicatorAudioSource;

  // --- State ------------------------------------------------------------------
  std::string SideMirrorState = "Off";
  std::string LightState = "Off";
  int32_t CameraNumber = 1;

  DrivingScreenSettings settings;

  // Every heads-up-display button passes its name here.
  void OnBtnClick(const std::string& btnname);
  void ChangeTruckSpeed(int value);
  void OnHandBrakeDown();
  void OnHandBrakeUp();
  void WeatherPopUpF();
  void OffCamera360icon();
  // Places the wheel-mode camera anchor for views 3 to 7.
  virtual void FixedCamera(int number) = 0;

  Sequence FastenSeatBeltCo() override;
  Sequence SeatBeltBlinking() override;
  Sequence ReverseLightCo();
  Sequence ApplyBreakCo();

  void onCreate() override;
  void onFrame() override;

 protected:
  // A screen's own button names first; false hands the name to the shared ones.
  virtual bool handleButton(const std::string& btnname);
  // The truck's own mirrors (the run's TruckPlayer holds them).
  virtual void setTruckMirrors(bool /*left*/, bool /*right*/) {}
  // Extra work each frame while there is an active player vehicle.
  virtual void onDrivingFrame(VehicleController& /*vehicle*/) {}

  void click() const;
  VehicleController* vehicle() const;
  VehicleController& requireVehicle() const;
  TruckVehicleController* truckLayer() const;
  VehicleCamera& vehicleCamera() const;
  Color red() const { return Color(1, 0, 0, transparency()); }
  Color white() const { return Color(1, 1, 1, transparency()); }
  Color green() const { return Color(0, 1, 0, transparency()); }
  void showGearColours(bool drive);
  void showCameraHint();
  void showMaxSpeed();

 private:
  void Horn();
  void Weather();
  void Light();
  void Indicator(IndicatorsOn mode);
  void SideMirrors();
  void SeatBelt();
  void Drive();
  void Reverse();
  void NextCamera();
  void SpeedChangeHolderToggle();
  void setCameraMode(CameraMode mode);
  void indicatorSoundStep(VehicleController& vehicle);
  void showLightIcons(bool off, bool low, bool high);
  void showScreenMirrors(bool left, bool right);
};

}  // namespace ov
