#pragma once
// The driving run's screen controller: the staged start-up, the run's own
// heads-up-display buttons and touch-control layout, fuel, the job with its
// reward, pause, restart and game over. The heads-up display it shares with
// the tutorial, the test yard and free driving is DrivingScreen's. Its
// operations are split over one source file per concern (PlayController*.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "run/DrivingScreen.h"
#include "services/RewardedAdReceivers.h"
#include "state/Gold.h"

namespace ov {

class GamePlayVehiclesHandler;
class JobDetail;
class MiniMapFollower;
class VehicleCargoSetup;

class PlayController : public DrivingScreen, public PlayFreeCashReceiver {
 public:
  PlayController();

  // --- Scene data and state, in the order the run uses them --------------------
  Ref<SceneObject> Environment;  // the world copy made at start-up
  std::vector<Ref<JobDetail>> jobDetails;
  Ref<SceneObject> MiniMapBase;
  Ref<GamePlayVehiclesHandler> _GamePlayVehiclesHandler;
  Ref<SceneObject> JobCargoSelectionPanel, PausePanel, CompletePanel, GameOverPanel, GameOverHolder,
      GameOverModeSelection, ControlSideSection, PauseJobDescriptionSection, ModeSelectionPanel, LetsPlayBtn, PauseBtn;
  std::vector<Ref<Text>> JobTitleTexts, FromCountryTexts, ToCountryTexts, RewardAmountText;
  Ref<Text> ControlSideText;
  Ref<SceneObject> ControlSideBg;  // children "Option (1)" and "Option (2)"
  int32_t CurrentControlSide = 1;  // 1 left, 2 right
  Ref<Button> ArrowsBtn, SteeringBtn, TiltBtn;
  Ref<SceneObject> ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder;  // children "Left" and "Right"
  Ref<RectTransform> Gas, Handbrake, LeftArrow, RightArrow, Steering;
  Ref<Text> GoldRewardedText, RecklessDeductionText, OnTimeBonusText, TotalJobGoldText;
  int32_t OnTimeBonus = 0;
  int32_t TotalJobGold = 0;
  Ref<SceneObject> FuelPopUp, FuelRefilledOrNot, FuelPopUpCloseBtn;
  int32_t ReFillFuelTankAmount = 100;
  Ref<Text> RefillAmountText, FuelRefilledOrNOtText;
  int32_t StoppedAtCheckPointReward = 0, NotStoppedAtCheckPointReward = 0;
  std::vector<Ref<Text>> TotalCashText;
  Ref<SceneObject> MiniMapBig;
  std::vector<Ref<SceneObject>> MiniMapBigLocations;  // named after the locations, child "Text"
  Ref<SceneObject> CargoTrailerPositions;              // one child per location
  Ref<VehicleCargoSetup> vehicleCargoSetup;            // found on demand
  Ref<Image> ParkingImage;
  bool IsFuelPopUpCoCalled = false;
  Ref<MiniMapFollower> miniMapFollower;

  // The not-enough-gold message of the refill.
  static constexpr const char* kNotEnoughGold = "NOT ENOUGH GOLD FOR A REFILL. WATCH A VIDEO FOR FREE GOLD";

  // --- Start-up (PlayControllerStartUp.cpp) -----------------------------------------
  void onCreate() override;
  void onFirstFrame() override;
  Sequence StartingCo();
  void UpdateCash();

  // --- Controls (PlayControllerControls.cpp) ------------------------------------------
  void ChangeControlSide(int LeftOrRight);
  void ChangeControlSideColor(Color FirstImageColor, Color SecondImageColor);
  void SetControlSides();
  void SetControlBtnsPositions();
  void SetVehicleControl(const std::string& control);
  void SetControlBtns(bool arrows, bool steering, bool tilt);
  void OnGasPressedCheckIsEngineStart() override;
  void MiniMapNearOrFarSwitch();

  // --- Fuel (PlayControllerFuel.cpp) ---------------------------------------------------
  Sequence FuelPopUpCo();
  Sequence FuelRefilledOrNotCo();
  void FreeGoldRewardedOrNot(bool isrewarded) override;

  // --- Job (PlayControllerJob.cpp) --------------------------------------------------------
  void SelectJobCargo(int jobindex);
  void FillJobDetails();
  Sequence OnJobCompleteCo();

  // What the big map's route leads to next: a job is taken once its details
  // are filled in (after the mode choice, or at once on a restart); the
  // trailer placed at start-up tells whether it has coupled.
  bool jobTaken() const { return jobTaken_; }
  bool trailerCoupled() const;
  SceneObject* placedTrailer() const { return placedTrailer_.get(); }

  // --- Pause, restart, game over (PlayControllerPause.cpp) ----------------------------------
  Sequence PauseCo();
  void GoToScene(const std::string& SceneName);
  void IsRestarting();
  Sequence OnGameOver();

 protected:
  bool handleButton(const std::string& btnname) override;
  void onDrivingFrame(VehicleController& vehicle) override;

 private:
  // Start-up stages.
  void loadEnvironment();
  void placeControlsTrailerAndTruck();
  void applySky();
  void handOver();
  void markMiniMapLocations();
  // Job flow.
  void openJobCargoSelection();
  void letsPlay();
  void chooseMode(const char* mode);
  JobDetail& currentJob() const;
  void setJobOutline(JobDetail& job, bool on);
  VehicleCargoSetup* findCargoSetup();
  void setCargoCamera(bool cargoView);
  void showResultTexts(int32_t reward, const std::string& deduction);
  // Fuel.
  void RefillFuelTank();
  void WatchVideoAd();
  void saveFuel();
  // Pause.
  void OnResume();
  void showPauseSection(bool controls);
  void restartIn(const char* mode);
  std::string currentTruckFuelKey() const;

  bool jobTaken_ = false;
  Ref<SceneObject> placedTrailer_;
};

}  // namespace ov
