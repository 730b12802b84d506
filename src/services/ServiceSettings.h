#pragma once
// The settings of the services that the game leaves open: store and web
// addresses, the support mail address, the rewarded unit identifier, the
// share texts and how the local ad network behaves. One table,
// data/services.json.
#include <string>

#include "platform/ads.h"

namespace ov::services {

struct ServiceSettings {
  std::string storeAddress;        // ends with '/'; the store's paths follow it
  std::string androidPackageName;
  std::string developerPageLink;
  std::string privacyPolicyWebLink;
  std::string supportMailAddress;
  std::string rewardedAdUnitId;
  std::string shareTitle;
  std::string shareSubject;
  std::string shareMessage;
  ads::NetworkSettings adNetwork;
};

// Parses the table; a missing or mistyped entry is an error that names it.
ServiceSettings parseServiceSettings(const std::string& jsonText);
// The build's table, read once. Throws when the file is missing or damaged.
const ServiceSettings& serviceSettings();
std::string serviceSettingsPath();

}  // namespace ov::services
