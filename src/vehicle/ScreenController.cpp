/*
 * Looks the alpha up in the preferences on every call, keeping no copy.
 */
#include "vehicle/ScreenController.h"

#include "state/PrefKeys.h"

namespace ov {

float ScreenController::transparency() const { return engine().prefs().getFloat(pref::kTransparency); }

}  // namespace ov
