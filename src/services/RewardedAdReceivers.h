#pragma once
// The two screens that can ask for a rewarded video, as AdsManager sees them.
// The home controller (GamePlayUIController) and the driving controller
// (PlayController) implement these next to their Component base; AdsManager
// finds the active one in the loaded scenes and hands it the result.
#include "platform/sequence.h"

namespace ov {

// Answers "MainFreeCash": the result starts the returned timed sequence on
// the receiving component under the name "FreeGoldRewardedOrNot".
class MainFreeCashReceiver {
 public:
  virtual ~MainFreeCashReceiver() = default;
  virtual Sequence FreeGoldRewardedOrNot(bool isrewarded) = 0;
};

// Answers "PlayFreeCash": the result is a plain call.
class PlayFreeCashReceiver {
 public:
  virtual ~PlayFreeCashReceiver() = default;
  virtual void FreeGoldRewardedOrNot(bool isrewarded) = 0;
};

}  // namespace ov
