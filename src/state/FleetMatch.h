#pragma once
// Matching a save record to the fleet the build ships: a save from a build
// with more trucks (or a damaged one) can name a current truck the fleet
// does not have, or hold a truck table of another size.
#include <string>
#include <vector>

#include "state/TruckGameData.h"

namespace ov {

// Brings `data` into the fleet whose trucks are owned from the start as
// `unlockedFromStart` says (one flag per truck). Keeps the gold and every
// flag (flags of trucks beyond the fleet stay in the table, unused); a table
// shorter than the fleet gets the shipped flags of the trucks it lacks;
// `TotalTrucks` becomes the fleet's size; a current truck outside the fleet
// becomes the highest-numbered truck of the fleet that is owned (else the
// first). Returns what was changed, "" when the record already fits; an
// empty fleet matches nothing.
std::string matchToFleet(TruckGameData& data, const std::vector<bool>& unlockedFromStart);

}  // namespace ov
