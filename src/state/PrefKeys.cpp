/*
 * Keeps the first-run defaults in one table and copies it into a PrefStore, filling only the keys
 * that are missing, while the settings reset overwrites its own fixed list of keys. The two paths
 * are separate, so a new setting that a reset must cover needs an entry in the table and a line in
 * resetSettings.
 */
#include "state/PrefKeys.h"

namespace ov::pref {

std::string fuelKey(int truckIndex) { return "Vehicle" + std::to_string(truckIndex) + "CurrentFuel"; }

const std::vector<PrefDefault>& firstRunDefaults() {
  // Built on the first call and kept for the whole process, so the returned reference stays valid.
  // The std::string wrappers make the variant hold text, the type write() tests for.
  static const std::vector<PrefDefault> defaults{
      {kSteeringControl, std::string(kDefaultSteeringControl)},
      {kGraphics, std::string(kDefaultGraphics)},
      {kShadows, std::string(kDefaultShadows)},
      {kAntiAliasing, std::string(kDefaultAntiAliasing)},
      {kCameraFar, std::string(kDefaultCameraFar)},
      {kEffects, std::string(kDefaultEffects)},
      {kTextureQuality, std::string(kDefaultTextureQuality)},
      {kControlSide, std::string(kDefaultControlSide)},
      {kSfxVolume, kDefaultSfxVolume},
      {kMusicVolume, kFirstRunMusicVolume},
      {kMasterVolume, kDefaultMasterVolume},
      {kIsOneTime, std::string(kYes)},
      {kTransparency, kDefaultTransparency},
      {kTransparencyFirstTime, std::string(kNo)},
      {kIsTruckTutorial, std::string(kYes)},
      {kBgMusicNumber, kDefaultBgMusicNumber},
  };
  return defaults;
}

static void write(PrefStore& prefs, const PrefDefault& entry) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // The type held in the entry picks the setter at compile time: kBgMusicNumber goes through
        // setInt, kSfxVolume through setFloat.
        if constexpr (std::is_same_v<T, std::string>) prefs.setString(entry.key, value);
        else if constexpr (std::is_same_v<T, int32_t>) prefs.setInt(entry.key, value);
        else prefs.setFloat(entry.key, value);
      },
      entry.value);
}

// A key added to the table later still reaches players who already have stored preferences.
void writeFirstRunDefaults(PrefStore& prefs) {
  for (const PrefDefault& entry : firstRunDefaults())
    if (!prefs.hasKey(entry.key)) write(prefs, entry);
}

void resetSettings(PrefStore& prefs) {
  prefs.setString(kSteeringControl, kDefaultSteeringControl);
  prefs.setString(kGraphics, kDefaultGraphics);
  prefs.setString(kShadows, kDefaultShadows);
  prefs.setString(kAntiAliasing, kDefaultAntiAliasing);
  prefs.setString(kCameraFar, kDefaultCameraFar);
  prefs.setString(kEffects, kDefaultEffects);
  prefs.setString(kTextureQuality, kDefaultTextureQuality);
  prefs.setFloat(kSfxVolume, kDefaultSfxVolume);
  prefs.setFloat(kMusicVolume, kResetMusicVolume);
  prefs.setFloat(kMasterVolume, kDefaultMasterVolume);
  prefs.setString(kControlSide, kDefaultControlSide);
}

}  // namespace ov::pref
