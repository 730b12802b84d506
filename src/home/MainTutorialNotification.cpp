/*
 * Fills in the guide's missing preferences when the component is created, then shows the dot for
 * the stored step. Existing values are kept, so progress survives later loads. The defaults must
 * be written before the step is read, or a first run would find no step.
 */
#include "home/MainTutorialNotification.h"

#include "state/PrefKeys.h"

namespace ov {

void MainTutorialNotification::onCreate() {
  PrefStore& prefs = engine().prefs();
  const std::pair<const char*, const char*> defaults[] = {{pref::kCurrentNoti, pref::kDefaultCurrentNoti},
                                                          {pref::kIsTruckUpgradeDone, pref::kNo},
                                                          {pref::kIsSettingDone, pref::kNo},
                                                          {pref::kIsFeedbackDone, pref::kNo}};
  for (auto [key, value] : defaults)
    if (!prefs.hasKey(key)) prefs.setString(key, value);

  const std::string step = prefs.getString(pref::kCurrentNoti);
  // The dots start hidden and at most one is switched on. A step word outside these three leaves
  // them all hidden.
  if (step == "TruckUpgrade") VehicleNoti->setActive(true);
  else if (step == "Settings") SettingNoti->setActive(true);
  else if (step == "Feedback") FeedbackNoti->setActive(true);
}

}  // namespace ov
