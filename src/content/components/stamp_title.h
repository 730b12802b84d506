#pragma once
// A screen title that follows a stamp: while the stamp (the job search's
// "JOB TAKEN") is shown the title reads `found`, otherwise `searching`, so
// the title never says it is still searching next to a found job.
#include <string>

#include "platform/object.h"

namespace ov {
class Text;
}

namespace ov::content {

class StampTitle : public Component {
 public:
  Ref<Text> title;
  std::string searching, found;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace ov::content
