/*
 * Turns the home scene's JSON table into a HomeSettings and stops at the first entry that breaks a
 * rule. parseHomeSettings works on text alone and gives up through fault, which puts the entry's
 * name in the message. homeSettings finds and reads the data file, then keeps the parsed result in
 * a static. If that throws, the static stays unset and the next call tries the file again.
 */
#include "content/home_settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files.h"

namespace ov::content {

namespace {

[[noreturn]] void fault(const std::string& entry, const std::string& what) {
  throw std::runtime_error("home.json: " + entry + ": " + what);
}

ShadowMode shadowMode(const nlohmann::json& word, size_t index) {
  const std::string entry = "presetShadowModes[" + std::to_string(index) + "]";
  if (!word.is_string()) fault(entry, "not a word");
  const std::string w = word.get<std::string>();
  if (w == "Disable") return ShadowMode::Disable;
  if (w == "HardOnly") return ShadowMode::HardOnly;
  if (w == "All") return ShadowMode::All;
  fault(entry, "'" + w + "' is not Disable, HardOnly or All");
}

}  // namespace

HomeSettings parseHomeSettings(const std::string& jsonText) {
  nlohmann::json table = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text parses to a discarded value, which is no object either, so
  // a syntax error ends here too.
  if (!table.is_object()) fault("(file)", "not a JSON object");
  HomeSettings s;
  auto taps = table.find("hiddenGoldTaps");
  if (taps == table.end() || !taps->is_number_integer()) fault("hiddenGoldTaps", "missing or not a whole number");
  const auto value = taps->get<int64_t>();
  // Checked while still 64 bits wide: 4294967297 cast to int first would usually come out as 1 and
  // pass.
  if (value < 1 || value > 1000) fault("hiddenGoldTaps", "must be a small whole number from 1 to 1000");
  s.hiddenGoldTaps = static_cast<int>(value);
  auto modes = table.find("presetShadowModes");
  if (modes == table.end() || !modes->is_array() || modes->size() < 6)
    fault("presetShadowModes", "missing or fewer than six entries (presets 0 to 5)");
  // Entries past the sixth are checked and kept as well.
  for (size_t i = 0; i < modes->size(); ++i) s.presetShadowModes.push_back(shadowMode((*modes)[i], i));
  auto intro = table.find("introSeconds");
  if (intro == table.end() || !intro->is_number() || intro->get<double>() < 2 || intro->get<double>() > 60)
    fault("introSeconds", "missing or not a number of seconds from 2 to 60");
  s.introSeconds = intro->get<double>();
  return s;
}

const HomeSettings& homeSettings() {
  static const HomeSettings settings = [] {
    const std::string path = files::dataFile("home.json");
    auto text = files::readAll(path);
    if (!text) throw std::runtime_error("cannot read the home settings table " + path);
    return parseHomeSettings(*text);
  }();
  return settings;
}

}  // namespace ov::content
