#pragma once
// Every preference key the game uses, with its first-run default and the words
// it may hold. Code everywhere else names keys and words through these
// constants, so a key is spelt exactly once.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace ov::pref {

// --- Two-state flags -------------------------------------------------------
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";

// --- Keys written with their defaults when GameController first lives -----
inline constexpr const char* kSteeringControl = "SteeringControl";
inline constexpr const char* kGraphics = "Graphics";
inline constexpr const char* kShadows = "Shadows";
inline constexpr const char* kAntiAliasing = "AntiAliasing";
inline constexpr const char* kCameraFar = "CameraFar";
inline constexpr const char* kEffects = "Effects";
inline constexpr const char* kTextureQuality = "TextureQuality";
inline constexpr const char* kControlSide = "ControlSide";
inline constexpr const char* kSfxVolume = "SfxVolume";        // float, decibels
inline constexpr const char* kMusicVolume = "MusicVolume";    // float, decibels
inline constexpr const char* kMasterVolume = "MasterVolume";  // float, decibels
inline constexpr const char* kIsOneTime = "IsOneTime";        // "Yes" until the home intro has played
inline constexpr const char* kTransparency = "Transparency";  // float 0..1, alpha of the driving display
inline constexpr const char* kTransparencyFirstTime = "TransparencyFirstTime";
inline constexpr const char* kIsTruckTutorial = "IsTruckTutorial";  // "Yes" while the tutorial is due
inline constexpr const char* kBgMusicNumber = "BgMusicNumber";      // integer 1 or 2

// --- Keys with other first writers -----------------------------------------
inline constexpr const char* kIsAboutUsTold = "IsAboutUsTold";
inline constexpr const char* kCurrentNoti = "CurrentNoti";
inline constexpr const char* kIsTruckUpgradeDone = "IsTruckUpgradeDone";
inline constexpr const char* kIsSettingDone = "IsSettingDone";
inline constexpr const char* kIsFeedbackDone = "IsFeedbackDone";
inline constexpr const char* kIsPrivacyPolicyAccepted = "IsPrivacyPolicyAccepted";
inline constexpr const char* kTimeOfDay = "TimeOfDay";
inline constexpr const char* kWeather = "Weather";

// The fuel level of truck `truckIndex` (zero-based garage position):
// "Vehicle" + decimal index + "CurrentFuel", e.g. Vehicle10CurrentFuel.
std::string fuelKey(int truckIndex);

// --- Words ------------------------------------------------------------------
inline constexpr const char* kSteeringArrows = "Arrows";
inline constexpr const char* kSteeringWheel = "Steering";
inline constexpr const char* kSteeringTilt = "Tilt";
inline constexpr std::array<const char*, 3> kSteeringControlWords{kSteeringArrows, kSteeringWheel, kSteeringTilt};

inline constexpr const char* kLow = "Low";
inline constexpr const char* kMedium = "Medium";
inline constexpr const char* kHigh = "High";
inline constexpr const char* kGraphicsSpecial = "Special";
inline constexpr const char* kGraphicsCustom = "Custom";
inline constexpr std::array<const char*, 5> kGraphicsWords{kLow, kMedium, kHigh, kGraphicsSpecial, kGraphicsCustom};

inline constexpr const char* kOff = "Off";
inline constexpr const char* kOn = "On";
inline constexpr std::array<const char*, 4> kShadowsWords{kOff, kLow, kMedium, kHigh};
inline constexpr std::array<const char*, 4> kAntiAliasingWords{kOff, "2X", "4X", "8X"};
inline constexpr std::array<const char*, 3> kCameraFarWords{"400m", "600m", "800m"};
inline constexpr std::array<const char*, 2> kEffectsWords{kOff, kOn};

inline constexpr const char* kTextureFull = "Full";
inline constexpr const char* kTextureHalf = "Half";
inline constexpr std::array<const char*, 2> kTextureQualityWords{kTextureFull, kTextureHalf};

inline constexpr const char* kSideLeft = "Left";
inline constexpr const char* kSideRight = "Right";
inline constexpr std::array<const char*, 2> kControlSideWords{kSideLeft, kSideRight};

// The home guide's steps, in the order it moves through them.
inline constexpr std::array<const char*, 4> kCurrentNotiWords{"TruckUpgrade", "Settings", "Feedback", "Done"};
// Cycled in this order by the day-and-weather control.
inline constexpr std::array<const char*, 4> kTimeOfDayWords{"Noon", "Sunset", "Night", "Sunrise"};
inline constexpr std::array<const char*, 8> kWeatherWords{"Clear",     "LightClouds", "MediumClouds", "HeavyClouds",
                                                          "Foggy",     "LightRain",   "HeavyRain",    "RainStorm"};

// --- Defaults -----------------------------------------------------------------
inline constexpr const char* kDefaultSteeringControl = kSteeringArrows;
inline constexpr const char* kDefaultGraphics = kLow;
inline constexpr const char* kDefaultShadows = kOff;
inline constexpr const char* kDefaultAntiAliasing = kOff;
inline constexpr const char* kDefaultCameraFar = "400m";
inline constexpr const char* kDefaultEffects = kOff;
inline constexpr const char* kDefaultTextureQuality = kTextureFull;
inline constexpr const char* kDefaultControlSide = kSideLeft;
inline constexpr float kDefaultSfxVolume = 0.0f;
inline constexpr float kFirstRunMusicVolume = -15.0f;
inline constexpr float kResetMusicVolume = 0.0f;  // a settings reset does not restore -15
inline constexpr float kDefaultMasterVolume = 0.0f;
inline constexpr float kDefaultTransparency = 1.0f;
inline constexpr int32_t kDefaultBgMusicNumber = 1;
inline constexpr const char* kDefaultIsAboutUsTold = kNo;
inline constexpr const char* kDefaultCurrentNoti = "TruckUpgrade";
inline constexpr const char* kDefaultIsPrivacyPolicyAccepted = kYes;
inline constexpr const char* kDefaultTimeOfDay = "Noon";
inline constexpr const char* kDefaultWeather = "LightClouds";

struct PrefDefault {
  const char* key;
  PrefStore::Value value;
};

// The keys GameController writes on its first life, in the order it writes them.
const std::vector<PrefDefault>& firstRunDefaults();

// Writes each first-run default whose key does not exist yet; existing
// values, whatever they hold, are kept.
void writeFirstRunDefaults(PrefStore& prefs);

// The settings screen's reset: rewrites the eleven settings keys and leaves
// every other key (one-way flags, transparency, fuel levels) alone.
void resetSettings(PrefStore& prefs);

// True when `word` is one of `words` (exact, case-sensitive).
template <size_t N>
bool isOneOf(const std::string& word, const std::array<const char*, N>& words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

}  // namespace ov::pref
