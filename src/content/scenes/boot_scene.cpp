#include "content/assets/audio_setup.h"
#include "content/scenes/scenes.h"
#include "content/screens/boot_screens.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/table_reader.h"
#include "services/ServiceManagers.h"
#include "state/GameController.h"

namespace ov::content {

std::string economyTablePath() { return files::dataFile("economy.json"); }

namespace {
// The gold a new save starts with; shipped 500.
const tables::Ranges kEconomyRanges = {{"economy.firstRunGold", {0, 1000000}}};
}  // namespace

int32_t parseFirstRunGold(const std::string& jsonText) {
  tables::Table table(jsonText, "economy.json", kEconomyRanges);
  return table.root("economy").integer("firstRunGold");
}

int32_t firstRunGold() {
  static const int32_t gold = parseFirstRunGold(tables::readDataTable("economy.json"));
  return gold;
}

void addGameController(Engine& engine, int32_t gold) {
  std::vector<bool> fleet;
  for (const TruckEntry& truck : fleetTable()) fleet.push_back(truck.unlocked);
  engine.createObject("GameController").addWith<GameController>([&](GameController& c) {
    c.TotalCash = gold;
    c.ShippedFleet = fleet;
  });
}

// The build's first scene: the game state comes to life here, so the
// first-run preferences and the save file exist before anything reads them.
void registerBootScene(Engine& engine) {
  engine.registerScene(kBootSceneName, [](Engine& e) {
    prewarmHomeAssets();
    addGameController(e, firstRunGold());
    addAudioController(e);  // before the screens: their controller plays through it at once
    services::createServiceManagers(e);
    addBootScreens(e);
  });
}

}  // namespace ov::content
