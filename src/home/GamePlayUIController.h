#pragma once
// The home scene's controller: loading and the intro, navigation between the
// home panels with the guide dots, music, gold, the free-gold video, the horn
// and the links (GamePlayUIController.cpp); the job set-up chain
// (GamePlayUIControllerJobSetUp.cpp); the garage (GamePlayUIControllerGarage.cpp);
// and the settings panel (GamePlayUIControllerSettings.cpp).
//
// Every reference is set by the scene; the component sets only the starting
// values written here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/decimal.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "services/RewardedAdReceivers.h"

namespace ov {

class GamePlayUIController : public Component, public MainFreeCashReceiver {
 public:
  // --- Home screen and navigation ------------------------------------------
  AudioClipPtr MedievelBg, SoftBg;
  Ref<AudioSource> BgMusic;
  Ref<SceneObject> LoadingPanel;
  Ref<SceneObject> MainScreenPanel;
  Ref<SceneObject> SettingsPanel;
  Ref<SceneObject> FeedbackPanel;
  Ref<Text> LoadingPanelText;
  std::vector<Ref<Text>> TotalCashText;
  Ref<Slider> LoadingSlider;
  int TruckShowing = 0;
  Ref<SceneObject> TimeLineObj;
  Ref<SceneObject> FreeLookCameraObj;
  Ref<SceneObject> FadeCanvas;
  Ref<SceneObject> VehicleNoti, SettingNoti, FeedbackNoti;
  std::vector<AudioClipPtr> HornsClips;
  Ref<AudioSource> HornAudioSource;
  int CurrentHorn = 0;
  Ref<SceneObject> IntroTruck;
  Ref<SceneObject> SkipIntroBtn;
  Ref<SceneObject> RotateCamera;
  Ref<SceneObject> Camera1, Camera2;
  Ref<SceneObject> RewardedOrNotPanel;
  Ref<Text> RewardedOrNotPanelTitleText, RewardedOrNotPanelDesText;
  int hiddentap = 0;
  // The tap on the hidden control that pays (a setting; 0 never pays).
  int HiddenGoldThreshold = 0;

  // --- Job set-up ----------------------------------------------------------
  Ref<SceneObject> SearchingJobPanel;
  Ref<SceneObject> JobSearchObj;
  Ref<SceneObject> LocationPanel, DestinationPanel;
  Ref<SceneObject> LocationSelectedBtn, DestinationSelectedBtn;
  Ref<SceneObject> TrailerSlectionPanel;
  Ref<SceneObject> VehiclesHolder, TrailersHolder;
  std::vector<Ref<Button>> StartingLocationBtns, DestinationLocationBtns;
  std::vector<Ref<SceneObject>> StartingLocationHighlighting, DestinationLocationHighlighting;
  std::string StartingLocation = "None";
  std::string DestinationLocation = "None";
  std::vector<Ref<SceneObject>> Trailers;
  int CurrentTrailer = 1;
  Ref<SceneObject> MainEnvirnment;

  // --- Garage ----------------------------------------------------------------
  Ref<SceneObject> NotEnoughCurrenyObj;
  Ref<Text> NotEnoughCurrencyText;
  Ref<SceneObject> TruckUpgradePanel;
  Ref<SceneObject> FooterChangeAndUpgradeTruck, FooterChangeTruck;
  std::vector<Ref<SceneObject>> Trucks;
  std::vector<bool> TrucksUnlockedOrNot;
  std::vector<int32_t> TruckUnlockedCashPrice;
  std::vector<float> TruckWeight, TruckSpeed, TruckTorque, TruckRpm, TruckFuelCapacity;
  Ref<Slider> TruckWeightSlider, TruckSpeedSlider, TruckTorqueSlider, TruckRpmSlider, TruckFuelCapacitySlider;
  Ref<SceneObject> SelectTruckObj, SelectedTruckObj, BuyWithCashObj;
  Ref<Text> TruckSpeedText, TruckTorqueText, TruckRpmText, TruckFuelCapacityText, TruckWeightText;
  Ref<Text> CurrentTruckNmbrText;

  // --- Settings ----------------------------------------------------------------
  Ref<SceneObject> DisplaySec, ControlSec, SoundSec, PrivacySec, AboutUsSec, ResetSec;
  Ref<Button> DisplaySecBtn, ControlSecBtn, SoundSecBtn, PrivacySecBtn, AboutUsSecBtn, ResetSecBtn;
  Ref<Text> GraphicsStateText;
  Ref<SceneObject> GraphicsBg;
  int CurrentGraphics = 1;
  Ref<Text> ShadowsStateText;
  Ref<SceneObject> ShadowsBg;
  int CurrentShadows = 1;
  Ref<Text> AntiAliasingStateText;
  Ref<SceneObject> AntiAliasingBg;
  int CurrentAntiAliasing = 4;
  Ref<Text> CameraFarText;
  Ref<SceneObject> CameraFarBg;
  int CurrentCameraFar = 1;
  Ref<Text> EffectsText;
  Ref<SceneObject> EffectsBg;
  int CurrentEffects = 1;
  Ref<Text> ControlSideText;
  Ref<SceneObject> ControlSideBg;
  int CurrentControlSide = 1;
  Ref<Button> ArrowsBtn, SteeringBtn, TiltBtn;
  Ref<SceneObject> ArrowsSidesHolder, SteeringSidesHolder, TiltSidesHolder;
  AudioMixerGroup* MasterAMG = nullptr;
  AudioMixerGroup* MusicAMG = nullptr;
  AudioMixerGroup* SfxAMG = nullptr;
  Ref<Slider> MasterVolumeSlider, MusicVolumeSlider, SfxVolumeSlider;
  // The shadow mode each engine quality preset brings (project data, by
  // preset index); a preset beyond the list leaves the mode as it is.
  std::vector<ShadowMode> PresetShadowModes;

  void onCreate() override;

  // --- Home screen and navigation ------------------------------------------
  void OnSettingsClick();
  void OnGarageClick();
  void OnFeedbackClick();
  void BackFrom(std::string name);
  void BackToMain();
  void QuitGame();
  void SkipIntro();
  void TimeLineOnFrontCanvas();
  void UpdateCash();
  void FreeCash();
  Sequence FreeGoldRewardedOrNot(bool isrewarded) override;
  void PlayHorn();
  void HiddenGold();
  void GiveFeedback();
  void OnMoreGamesClick();
  void OpenPrivacy();
  void OpenGenericShare();
  void OpenMail();
  void Gdpr(std::string RelevantOrIrrelevant);

  // --- Job set-up ----------------------------------------------------------
  void OnNextClick();
  void SelectTrailer(int leftright);
  void SelectTrailerAndGo();
  void SelectLocation(std::string obj);
  void LocationSelected();
  void SelectDestination(std::string obj);
  void DestinationSelected();
  void LetsPlay();

  // --- Garage ----------------------------------------------------------------
  void TOnChangeTruckClick();
  void TOnUpgradeTruckClick();
  void TViewTrucks(int LeftOrRight);
  void TSelectThisTruck();
  void TPurchaseThisTruckWithCash();
  void TruckProperties();
  void NotEnoughCurrency(std::string message);
  void TTakeScreenshotOfTruck();

  // --- Settings ----------------------------------------------------------------
  void OpenSettingSec(std::string secname);
  void SetSections(bool display, bool control, bool sound, bool privacy, bool about, bool reset);
  void SetSettings();
  void ChangeGraphics(int LeftOrRight);
  void SetGraphicsProfile();
  void ChangeShadows(int LeftOrRight);
  void ChangeAntiAliasing(int LeftOrRight);
  void ChangeCameraFar(int LeftOrRight);
  void ChangeEffects(int LeftOrRight);
  void ChangeControlSide(int LeftOrRight);
  void SetControlSides();
  void SetVehicleControl(std::string control);
  void SetControlBtns(bool arrows, bool steering, bool tilt);
  void MasterVolume(float v);
  void MusicVolume(float v);
  void SfxVolume(float v);
  void ResetSettings();
  void ChangeGraphicsColor(const std::vector<Color>& colors);
  void ChangeShadowsColor(const std::vector<Color>& colors);
  void ChangeAntiAliasingColor(const std::vector<Color>& colors);
  void ChangeCameraFarColor(const std::vector<Color>& colors);
  void ChangeEffectsColor(const std::vector<Color>& colors);
  void ChangeControlSideColor(const std::vector<Color>& colors);

 private:
  Sequence LoadGameAssets();
  Sequence OnNextClickCo();
  Sequence GoingInPlayModeCo();
  void click();
  void playSfx(const char* name);
  void showTruck(bool shown);
  std::string truckLabel() const;
  void setGuideStep(const char* done, const char* doneFlag, const char* next, Ref<SceneObject>& dot);
  void refreshEffects();
  void applyPreset(int presetIndex);
};

// "QUAD BIKE # " and the one-based truck number.
std::string truckNumberLabel(int truckIndex);
// A property value in shortest decimal form (platform/decimal.h): 1500, 12.5.
// Shows or hides a referenced object (an empty reference throws, like any
// missing scene reference).
void setShown(const Ref<SceneObject>& object, bool shown);

}  // namespace ov
