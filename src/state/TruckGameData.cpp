/*
 * Renders the save record as compact JSON text.
 */
#include "state/TruckGameData.h"

#include <nlohmann/json.hpp>

namespace ov {

std::string toJson(const TruckGameData& data) {
  nlohmann::json unlocked = nullptr;
  // An empty table gives [] and an absent one null, so the two stay distinguishable.
  if (data.TruckUnlockedOrNot) {
    unlocked = nlohmann::json::array();
    for (bool owned : *data.TruckUnlockedOrNot) unlocked.push_back(owned);
  }
  // ordered_json keeps the keys in this order; plain json would sort them by name.
  nlohmann::ordered_json doc{{"TotalCash", data.TotalCash},
                             {"IsTrucksDataPopulated", data.IsTrucksDataPopulated},
                             {"TotalTrucks", data.TotalTrucks},
                             {"CurrentTruck", data.CurrentTruck},
                             {"TruckUnlockedOrNot", unlocked}};
  return doc.dump();
}

}  // namespace ov
