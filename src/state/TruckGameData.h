#pragma once
// The save record: the player's gold and the truck table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov {

struct TruckGameData {
  int32_t TotalCash = 0;
  bool IsTrucksDataPopulated = false;
  int32_t TotalTrucks = 0;
  int32_t CurrentTruck = 0;
  // One flag per truck, true = owned; absent until the table is filled.
  std::optional<std::vector<bool>> TruckUnlockedOrNot;

  bool operator==(const TruckGameData&) const = default;
};

// The record as one JSON object; an absent truck table is null.
std::string toJson(const TruckGameData& data);

}  // namespace ov
