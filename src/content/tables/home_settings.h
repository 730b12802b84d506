#pragma once
// The home scene's settings table (data/home.json): the tap of the hidden
// gold control that pays, the shadow mode each engine quality preset brings,
// and the length of the intro.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ov::content {

struct HomeSettings {
  int hiddenGoldTaps = 0;
  std::vector<ShadowMode> presetShadowModes;  // by preset index
  double introSeconds = 12;
};

// Throws std::runtime_error "home.json: <entry>: <fault>".
HomeSettings parseHomeSettings(const std::string& jsonText);
// The build's table, read once.
const HomeSettings& homeSettings();

}  // namespace ov::content
