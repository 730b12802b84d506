#pragma once
// The long-lived game state: writes the first-run preference defaults, owns
// the save file (gold and the truck table) and carries, in static fields, what
// one scene hands to the next.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "state/SaveFile.h"

namespace ov {

// Difficulty words of ToughOrEasyMode.
inline constexpr const char* kToughMode = "Tough";
inline constexpr const char* kEasyMode = "Easy";

// What GetTruckData can be asked for (any other text gives 0).
inline constexpr const char* kTruckDataCurrentTruck = "CurrentTruck";
inline constexpr const char* kTruckDataTotalTrucks = "TotalTrucks";

class GameController : public Singleton<GameController> {
 public:
  // Scene data: the gold a newly created save file starts with.
  int32_t TotalCash = 0;
  // Scene data: the shipped fleet, one flag per truck (owned from the start).
  // Every save read is matched to it (see matchToFleet), in memory: the file
  // changes only at the next save operation that writes. Empty: no matching.
  std::vector<bool> ShippedFleet;

  // Handed from scene to scene; they keep their last value for the whole
  // process and no scene load resets them.
  static inline std::string JobTitle;
  static inline std::string StartingLocation;
  static inline std::string DestinationLocation;
  static inline std::string ToughOrEasyMode = kToughMode;
  static inline int32_t JobRewardAmount = 0;
  static inline int32_t CurrentJobIndex = 0;
  static inline int32_t CurrentTrailer = 1;  // counted from 1
  static inline float ThisTruckTotalFuel = 0;
  static inline float TruckMaxSpeed = 0;  // km/h
  static inline bool IsFirstTime = true;
  static inline bool IsRestarting = false;

  bool IsGameOver = false;

  static inline bool IsFromPlay = false;

  // The live instance, made on a new object "GameController" when none lives
  // (its TotalCash is then 0).
  static GameController& Instance();

  void onCreate() override;

  // Every save operation reads the file afresh; a changing one writes the
  // whole record back. A missing or damaged file, or a truck index outside
  // the table, throws SaveFileError and leaves the file as it is.
  void PopulateTrucksData(int32_t _TotalTrucks, const std::vector<bool>& IsTruckUnlockedOrNot);
  void SetCurrentTruck(int32_t _CurrentTruck);
  int32_t GetTruckData(const std::string& ReturnThisData);
  void SetUnlockThisTruck(int32_t _TruckNumber);
  bool GetThisTruckUnlockedOrNot(int32_t index);
  void SetTotalCash(int32_t _Amount);
  int32_t GetTotalCash();
  void ResetSettings();

  SaveFile saveFile() const;

 private:
  void createSaveFileIfMissing();
  // The record in the file, matched to ShippedFleet; what was changed is
  // logged once.
  TruckGameData readSave();
  std::string saidMatch_;
  // The index of truck `index` in the table, or an error naming the file.
  size_t truckSlot(const TruckGameData& data, int32_t index) const;
};

}  // namespace ov
