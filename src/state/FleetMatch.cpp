/*
 * Fits a save record to the shipped fleet in memory and returns a text of what it changed. The
 * truck table is completed first, then the count, and the current truck last, because that choice
 * reads the flags the first step may have added. Writing the record back is left to the caller.
 */
#include "state/FleetMatch.h"

namespace ov {

namespace {

void note(std::string& changes, const std::string& what) { changes += (changes.empty() ? "" : "; ") + what; }

// False for an absent table too, so the search below also works on a record that was never filled.
bool owned(const TruckGameData& data, size_t index) {
  return data.TruckUnlockedOrNot && index < data.TruckUnlockedOrNot->size() && (*data.TruckUnlockedOrNot)[index];
}

}  // namespace

std::string matchToFleet(TruckGameData& data, const std::vector<bool>& unlockedFromStart) {
  const size_t fleet = unlockedFromStart.size();
  if (fleet == 0) return "";
  std::string changes;
  // An unfilled record keeps its absent table and its count; only the current truck is checked.
  if (data.IsTrucksDataPopulated) {
    if (!data.TruckUnlockedOrNot) {
      data.TruckUnlockedOrNot = unlockedFromStart;
      note(changes, "the truck table was missing: the fleet's " + std::to_string(fleet) + " trucks as shipped");
    } else if (data.TruckUnlockedOrNot->size() < fleet) {
      const size_t had = data.TruckUnlockedOrNot->size();
      // With 3 flags and a fleet of 5, the flags at index 3 and 4 are added, and the note counts
      // from one: trucks 4 to 5.
      for (size_t i = had; i < fleet; ++i) data.TruckUnlockedOrNot->push_back(unlockedFromStart[i]);
      note(changes, "the truck table had " + std::to_string(had) + " trucks: trucks " + std::to_string(had + 1) +
                        " to " + std::to_string(fleet) + " added as shipped");
    }
    if (data.TotalTrucks != static_cast<int32_t>(fleet)) {
      note(changes, "TotalTrucks " + std::to_string(data.TotalTrucks) + " -> " + std::to_string(fleet) +
                        (data.TruckUnlockedOrNot->size() > fleet ? " (the flags of trucks beyond the fleet are kept)" : ""));
      data.TotalTrucks = static_cast<int32_t>(fleet);
    }
  }
  if (data.CurrentTruck < 0 || static_cast<size_t>(data.CurrentTruck) >= fleet) {
    size_t chosen = 0;
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping. With
    // five trucks owned as yes, yes, no, yes, no, index 4 is passed over and 3 is chosen.
    for (size_t i = fleet; i-- > 0;)
      if (owned(data, i)) {
        chosen = i;
        break;
      }
    note(changes, "CurrentTruck " + std::to_string(data.CurrentTruck) + " is not in the fleet of " +
                      std::to_string(fleet) + " trucks -> " + std::to_string(chosen));
    data.CurrentTruck = static_cast<int32_t>(chosen);
  }
  return changes;
}

}  // namespace ov
