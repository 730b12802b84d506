#pragma once
// The price record an item of the garage's upgrade view carries. The upgrade
// view has no logic yet: nothing reads or writes these.
#include <cstdint>
#include <string>

#include "platform/object.h"

namespace ov {

class MyUpgradePrice : public Component {
 public:
  int32_t MyPrice = 0;
  std::string MyPriceStateForTotalBill = "NotAdded";
};

}  // namespace ov
