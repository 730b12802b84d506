/*
 * Keeps the player's gold and trucks in the save file and sets up the preferences of a first run.
 * Reads go through readSave(), which fits the record to the shipped fleet; the setters change one
 * field of that record and write all of it, which is also how a fleet match reaches the file.
 * PopulateTrucksData() has to fill the truck table before single trucks can be unlocked or asked
 * about.
 */
#include "state/GameController.h"

#include "state/FleetMatch.h"
#include "state/PrefKeys.h"

namespace ov {

GameController& GameController::Instance() { return Singleton<GameController>::Instance("GameController"); }

void GameController::onCreate() {
  // These two lines come before the claim, so a duplicate made by a later scene still sets the
  // time scale to 1 and keeps the screen awake.
  engine().setTimeScale(1);
  engine().app().sleepTimeout = kSleepNever;
  // Only the instance that wins the claim goes on to the preferences and the save file.
  if (!claimInstance()) return;
  pref::writeFirstRunDefaults(engine().prefs());
  createSaveFileIfMissing();
}

SaveFile GameController::saveFile() const { return SaveFile::inDataDirectory(engine().dataDir()); }

void GameController::createSaveFileIfMissing() {
  SaveFile file = saveFile();
  if (file.exists()) return;
  TruckGameData fresh;
  // Only the gold is set; the truck table stays absent until PopulateTrucksData() runs.
  fresh.TotalCash = TotalCash;
  file.write(fresh);
}

TruckGameData GameController::readSave() {
  SaveFile file = saveFile();
  TruckGameData data = file.read();
  std::string changes = matchToFleet(data, ShippedFleet);
  // The file stays unmatched until something writes, so each read finds the same changes again.
  // Comparing with the last text logs them once, and a different text is logged anew.
  if (!changes.empty() && changes != saidMatch_) {
    engine().log().info("save file " + file.path() + " matched to the fleet of " + std::to_string(ShippedFleet.size()) +
                        " trucks: " + changes + " (written back at the next save)");
    saidMatch_ = changes;
  }
  return data;
}

void GameController::PopulateTrucksData(int32_t _TotalTrucks, const std::vector<bool>& IsTruckUnlockedOrNot) {
  SaveFile file = saveFile();
  TruckGameData data = readSave();
  // The table is filled once: a later call returns here, so trucks bought since then are not reset
  // to the shipped flags.
  if (data.IsTrucksDataPopulated) return;
  data.TotalTrucks = _TotalTrucks;
  data.CurrentTruck = 0;
  data.IsTrucksDataPopulated = true;
  data.TruckUnlockedOrNot = IsTruckUnlockedOrNot;
  file.write(data);
}

void GameController::SetCurrentTruck(int32_t _CurrentTruck) {
  SaveFile file = saveFile();
  TruckGameData data = readSave();
  data.CurrentTruck = _CurrentTruck;
  file.write(data);
}

int32_t GameController::GetTruckData(const std::string& ReturnThisData) {
  TruckGameData data = readSave();
  if (ReturnThisData == kTruckDataCurrentTruck) return data.CurrentTruck;
  if (ReturnThisData == kTruckDataTotalTrucks) return data.TotalTrucks;
  return 0;
}

// Indexes count from zero, so a table of 5 accepts 0 to 4. The limit is the table's size, not the
// fleet's, and the table may be longer.
size_t GameController::truckSlot(const TruckGameData& data, int32_t index) const {
  if (!data.TruckUnlockedOrNot)
    throw SaveFileError("save file " + saveFile().path() + ": truck " + std::to_string(index) +
                        " asked for before the truck table is filled");
  size_t size = data.TruckUnlockedOrNot->size();
  if (index < 0 || static_cast<size_t>(index) >= size)
    throw SaveFileError("save file " + saveFile().path() + ": truck index " + std::to_string(index) +
                        " is outside the truck table of " + std::to_string(size) + " trucks");
  return static_cast<size_t>(index);
}

void GameController::SetUnlockThisTruck(int32_t _TruckNumber) {
  SaveFile file = saveFile();
  TruckGameData data = readSave();
  // Checked before the flag is set and the file written, so a bad index throws with the file
  // unchanged.
  size_t slot = truckSlot(data, _TruckNumber);
  (*data.TruckUnlockedOrNot)[slot] = true;
  file.write(data);
}

bool GameController::GetThisTruckUnlockedOrNot(int32_t index) {
  TruckGameData data = readSave();
  size_t slot = truckSlot(data, index);
  return (*data.TruckUnlockedOrNot)[slot];
}

void GameController::SetTotalCash(int32_t _Amount) {
  SaveFile file = saveFile();
  TruckGameData data = readSave();
  // The amount replaces the balance; a caller that earns or spends works out the new total first.
  data.TotalCash = _Amount;
  file.write(data);
}

int32_t GameController::GetTotalCash() { return readSave().TotalCash; }

void GameController::ResetSettings() { pref::resetSettings(engine().prefs()); }

}  // namespace ov
