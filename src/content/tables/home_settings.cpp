/*
 * Turns JSON text into a HomeSettings, reading each field through the shared table reader with the
 * limits of kHomeRanges, and translates the shadow words one by one. The parser can be given any
 * text; homeSettings gives it home.json once and returns that result from then on.
 */
#include "content/tables/home_settings.h"

#include "platform/table_reader.h"

namespace ov::content {

namespace {

const tables::Ranges kHomeRanges = {
    {"home.hiddenGoldTaps", {1, 1000, "must be a small whole number from 1 to 1000"}},
    {"home.introSeconds", {2, 60, "must be a number of seconds from 2 to 60"}},
};

ShadowMode shadowMode(const tables::Table& table, const nlohmann::json& word, size_t index) {
  const std::string entry = "presetShadowModes[" + std::to_string(index) + "]";
  if (!word.is_string()) table.fail(entry, "not a word");
  const std::string w = word.get<std::string>();
  if (w == "Disable") return ShadowMode::Disable;
  if (w == "HardOnly") return ShadowMode::HardOnly;
  if (w == "All") return ShadowMode::All;
  // The words are compared letter for letter, so "disable" ends here as a fault.
  table.fail(entry, "'" + w + "' is not Disable, HardOnly or All");
}

}  // namespace

HomeSettings parseHomeSettings(const std::string& jsonText) {
  tables::Table table(jsonText, "home.json", kHomeRanges);
  tables::Entry root = table.root("home");
  HomeSettings s;
  s.hiddenGoldTaps = root.integer("hiddenGoldTaps");
  const nlohmann::json& modes = root.list("presetShadowModes");
  // More than six entries are accepted and all are kept, each at its own index.
  if (modes.size() < 6) table.fail("presetShadowModes", "fewer than six entries (presets 0 to 5)");
  for (size_t i = 0; i < modes.size(); ++i) s.presetShadowModes.push_back(shadowMode(table, modes[i], i));
  s.introSeconds = root.number("introSeconds");
  return s;
}

const HomeSettings& homeSettings() {
  static const HomeSettings settings = parseHomeSettings(tables::readDataTable("home.json"));
  return settings;
}

}  // namespace ov::content
