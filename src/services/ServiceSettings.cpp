/*
 * Reads the services table from its JSON file, checks it and keeps one parsed copy for the whole
 * program. serviceSettings loads the file on first use and parseServiceSettings turns its text
 * into a struct. The text entries are required, while the ad network block and its fields are
 * optional.
 */
#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files.h"

namespace ov::services {

namespace {

std::string text(const nlohmann::json& table, const char* key) {
  auto it = table.find(key);
  // An empty text passes; only absence or another type is refused.
  if (it == table.end() || !it->is_string())
    throw std::runtime_error(std::string("services table: '") + key + "' is missing or not a text");
  return it->get<std::string>();
}

ads::NetworkSettings network(const nlohmann::json& table) {
  ads::NetworkSettings s;
  auto it = table.find("simulatedAdNetwork");
  // Without the block, the defaults of NetworkSettings apply unchanged.
  if (it == table.end()) return s;
  const auto& n = *it;
  if (!n.is_object()) throw std::runtime_error("services table: 'simulatedAdNetwork' is not an object");
  s.fill = ads::parseFillMode(n.value("fill", std::string("always")));
  // An absent field keeps its default, but one of an incompatible type makes value() throw a JSON
  // exception, which parseServiceSettings rewords.
  s.fillRate = n.value("fillRate", s.fillRate);
  s.seed = n.value("seed", s.seed);
  s.initSeconds = n.value("initSeconds", s.initSeconds);
  s.loadSeconds = n.value("loadSeconds", s.loadSeconds);
  s.videoSeconds = n.value("videoSeconds", s.videoSeconds);
  return s;
}

}  // namespace

ServiceSettings parseServiceSettings(const std::string& jsonText) {
  nlohmann::json table;
  try {
    table = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("services table: not valid JSON: ") + e.what());
  }
  // A list or a bare number is valid JSON too, so the shape is checked separately.
  if (!table.is_object()) throw std::runtime_error("services table: not a JSON object");
  ServiceSettings s;
  s.storeAddress = text(table, "storeAddress");
  s.androidPackageName = text(table, "androidPackageName");
  s.developerPageLink = text(table, "developerPageLink");
  s.privacyPolicyWebLink = text(table, "privacyPolicyWebLink");
  s.supportMailAddress = text(table, "supportMailAddress");
  s.rewardedAdUnitId = text(table, "rewardedAdUnitId");
  s.shareTitle = text(table, "shareTitle");
  s.shareSubject = text(table, "shareSubject");
  s.shareMessage = text(table, "shareMessage");
  try {
    s.adNetwork = network(table);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("services table: 'simulatedAdNetwork': ") + e.what());
  }
  return s;
}

std::string serviceSettingsPath() { return files::dataFile("services.json"); }

const ServiceSettings& serviceSettings() {
  // The static is initialised once, so later edits to the file have no effect in this run. If
  // loading throws, it stays uninitialised and the next call tries again.
  static const ServiceSettings settings = [] {
    auto bytes = files::readAll(serviceSettingsPath());
    if (!bytes) throw std::runtime_error("cannot read " + serviceSettingsPath());
    return parseServiceSettings(*bytes);
  }();
  return settings;
}

}  // namespace ov::services
