#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/audio_setup.h"
#include "content/boot_screens.h"
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "services/ServiceManagers.h"
#include "state/GameController.h"

namespace ov::content {

std::string economyTablePath() { return files::dataFile("economy.json"); }

int32_t parseFirstRunGold(const std::string& jsonText) {
  nlohmann::json table = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (!table.is_object()) throw std::runtime_error("economy table: not a JSON object");
  auto gold = table.find("firstRunGold");
  if (gold == table.end() || !gold->is_number_integer())
    throw std::runtime_error("economy table: 'firstRunGold' is missing or not a whole number");
  auto value = gold->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX)
    throw std::runtime_error("economy table: 'firstRunGold' does not fit a 32-bit integer");
  return static_cast<int32_t>(value);
}

int32_t firstRunGold() {
  auto text = files::readAll(economyTablePath());
  if (!text) throw std::runtime_error("cannot read the economy table " + economyTablePath());
  return parseFirstRunGold(*text);
}

// The build's first scene: the game state comes to life here, so the
// first-run preferences and the save file exist before anything reads them.
void registerBootScene(Engine& engine) {
  engine.registerScene(kBootSceneName, [](Engine& e) {
    prewarmHomeAssets();
    int32_t gold = firstRunGold();
    e.createObject("GameController").addWith<GameController>([gold](GameController& c) { c.TotalCash = gold; });
    addAudioController(e);  // before the screens: their controller plays through it at once
    services::createServiceManagers(e);
    addBootScreens(e);
  });
}

}  // namespace ov::content
