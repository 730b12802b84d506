#pragma once
// The one driving display: horn, weather report, headlights, indicators,
// side mirrors, engine, seat belt, gear, camera views, speed limit and
// handbrake, the fuel gauge and lamp, the job's reckless-driving deduction
// and the coupled trailer's route and finish zone. The run, the tutorial,
// the test yard and free driving differ only in the settings below; the run
// and the tutorial add their own buttons by overriding handleButton and
// calling this one for the shared names, while the yard and free driving use
// this class as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/vehicle.h"
#include "state/Gold.h"
#include "vehicle/ScreenController.h"

namespace ov {

class TruckVehicleController;

// Where the run, the tutorial, the yard and free driving differ. The
// defaults are the run's.
struct DrivingScreenSettings {
  bool tutorial = false;          // bound as the tutorial's screen: no fuel gauge, fuel warning or deductions
  float speedStep = 3;            // km/h per speed-limit press
  int speedChangeStepMax = 3;     // the step counter changes the speed at 1..this
  int speedStepCounterMax = 4;    // and is then clamped to 0..this
  float handBrakeDragStep = 0.5f; // drag added per frame of the handbrake ramp
  bool switchesTruckLights = true;   // headlight and brake-light groups follow the buttons
  bool switchesTruckMirrors = true;  // the truck's own mirrors follow the mirror button
  bool blinksReverseLight = true;    // the reversing-light group blinks in reverse
  bool setsNearClip = false;         // each camera mode change sets the near clip to 0.1
  // When the display opens, the current truck's stored fuel is raised to
  // this level if it is below a tenth of it (0: the stored level stands).
  float fuelTopUp = 0;

  static DrivingScreenSettings forRun() { return {}; }
  static DrivingScreenSettings forTutorial();
  // The run's controls, with a tank topped up to `tank` when the yard opens.
  static DrivingScreenSettings forYard(float tank);
  // The run's controls, with a tank that starts full.
  static DrivingScreenSettings forFreeDrive();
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
  Ref<Slider> FuelSlider;
  Ref<Image> FuelImage;  // its object carries the warning sound
  Ref<SceneObject> EngineArrowIndicator;
  Ref<SceneObject> FinishPoints;  // one child per location

  // --- State ------------------------------------------------------------------
  std::string SideMirrorState = "Off";
  std::string LightState = "Off";
  int32_t CameraNumber = 1;
  int32_t RecklessDeduction = 0;  // gold, charged for hard collisions

  DrivingScreenSettings settings;

  // --- Screen controller ----------------------------------------------------------
  bool isTutorialScreen() const override { return settings.tutorial; }
  Slider* fuelGauge() const override { return settings.tutorial ? nullptr : FuelSlider.get(); }
  SceneObject* engineHintArrow() const override { return EngineArrowIndicator.get(); }
  void OnLowFuel() override;
  void ChargeRecklessDriving(int32_t amount) override { RecklessDeduction = gold::add(RecklessDeduction, amount); }
  // Shows the route "MiniMap/<start>/To<destination>" and the destination's
  // finish zone; a missing piece is an error, as in the run.
  void OnTrailerAttached() override;

  // Every heads-up-display button passes its name here.
  void OnBtnClick(const std::string& btnname);
  void ChangeTruckSpeed(int value);
  void OnHandBrakeDown();
  void OnHandBrakeUp();
  void WeatherPopUpF();
  void OffCamera360icon();
  // Places the wheel-mode camera anchor for views 3 to 7: the truck's own
  // anchors (its TruckPlayer's).
  virtual void FixedCamera(int number);
  // A scene that swaps the player's truck (free driving) hands the new one
  // the display's state: the headlights as shown, drive, the engine lamps as
  // its engine is, and the speed-limit steps from the new truck's top speed.
  void OnPlayerTruckReplaced();
  // The gas pedal's press: with the engine off and fuel in the tank, the
  // arrow points at the engine switch.
  virtual void OnGasPressedCheckIsEngineStart();

  Sequence FastenSeatBeltCo() override;
  Sequence SeatBeltBlinking() override;
  Sequence ReverseLightCo();
  Sequence ApplyBreakCo();
  Sequence FuelWarningCo();

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

 protected:
  // A screen's own button names first; false hands the name to the shared ones.
  virtual bool handleButton(const std::string& btnname);
  // The truck's own mirrors (its TruckPlayer holds them).
  virtual void setTruckMirrors(bool left, bool right);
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
  void topUpStoredFuel();
  int32_t openingMaxSpeedStep_ = 0;  // the step counter at the truck's top speed
};

}  // namespace ov
