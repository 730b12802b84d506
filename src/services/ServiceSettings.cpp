/*
 * Turns the text of services.json into one ServiceSettings value. serviceSettings() loads the
 * table on its first call, parseServiceSettings() takes the required texts from it, and network()
 * adds the optional section on the local ad network.
 */
#include "services/ServiceSettings.h"

#include "platform/files.h"
#include "platform/table_reader.h"

namespace ov::services {

namespace {

// The local ad network's timings are real seconds; shipped 0.5, 1 and 5.
const tables::Ranges kServiceRanges = {
    {"adNetwork.fillRate", {0, 1, "must be a chance from 0 to 1"}},
    {"adNetwork.seed", {0, 2147483647}},
    {"adNetwork.initSeconds", {0, 60}},
    {"adNetwork.loadSeconds", {0, 60}},
    {"adNetwork.videoSeconds", {0.5, 120}},
};

ads::NetworkSettings network(const tables::Entry& root) {
  ads::NetworkSettings s;
  // The section is optional: without it the defaults of NetworkSettings stand.
  if (!root.has("simulatedAdNetwork")) return s;
  // The second name, "adNetwork", is the prefix of the keys in kServiceRanges, so the two must
  // change together.
  tables::Entry n = root.child("simulatedAdNetwork", "adNetwork", "simulatedAdNetwork");
  // A missing fill means "always", while each number below falls back to the value s already
  // holds.
  s.fill = ads::parseFillMode(n.has("fill") ? n.word("fill", {"always", "never", "random"}) : "always");
  s.fillRate = n.number("fillRate", s.fillRate);
  // The table's integers are signed; the upper limit of 2147483647 keeps the cast back to unsigned
  // from changing a seed.
  s.seed = static_cast<uint32_t>(n.integer("seed", static_cast<int32_t>(s.seed)));
  s.initSeconds = n.number("initSeconds", s.initSeconds);
  s.loadSeconds = n.number("loadSeconds", s.loadSeconds);
  s.videoSeconds = n.number("videoSeconds", s.videoSeconds);
  return s;
}

}  // namespace

ServiceSettings parseServiceSettings(const std::string& jsonText) {
  tables::Table table(jsonText, "services.json", kServiceRanges);
  tables::Entry root = table.root("services");
  ServiceSettings s;
  s.storeAddress = root.text("storeAddress");
  s.androidPackageName = root.text("androidPackageName");
  s.developerPageLink = root.text("developerPageLink");
  s.privacyPolicyWebLink = root.text("privacyPolicyWebLink");
  s.supportMailAddress = root.text("supportMailAddress");
  s.rewardedAdUnitId = root.text("rewardedAdUnitId");
  s.shareTitle = root.text("shareTitle");
  s.shareSubject = root.text("shareSubject");
  s.shareMessage = root.text("shareMessage");
  s.adNetwork = network(root);
  return s;
}

std::string serviceSettingsPath() { return files::dataFile("services.json"); }

// The static is set on the first call and kept for the whole process, so later edits to the file
// are not seen. If parsing throws, it stays unset and the next call tries again.
const ServiceSettings& serviceSettings() {
  static const ServiceSettings settings = parseServiceSettings(tables::readDataTable("services.json"));
  return settings;
}

}  // namespace ov::services
