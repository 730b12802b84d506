#pragma once
// What the home scene hands to a run, filled in when the driving scene opens
// without it (straight from the command line): the first two locations of the
// world, trailer 1, the current truck's fuel capacity and top speed from the
// fleet table, and a full tank when the truck has no stored level yet.
#include "content/tables/tables.h"
#include "platform/engine.h"

namespace ov::content {

class PlayModeHandOver : public Component {
 public:
  const WorldTable* world = nullptr;

  void onCreate() override;
};

}  // namespace ov::content
