/*
 * Sends play statistics as named events and applies the player's privacy choice to collection and
 * crash reporting. The first frame starts an asynchronous dependency check, and consent is applied
 * when it reports the service available. The event methods build a name and hand it straight to
 * the service, without consulting app.
 */
#include "services/AnalyticsManager.h"

#include <cstdio>

#include "state/PrefKeys.h"

namespace ov {

std::string twoDigitNumber(int value) {
  char text[16];
  // The sign is written separately so that it does not use up one of the two digits. Widening
  // before the negation matters for the smallest int, whose positive value does not fit in an int.
  std::snprintf(text, sizeof text, value < 0 ? "-%02lld" : "%02lld",
                value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
  return text;
}

void AnalyticsManager::onCreate() { claimInstance(); }

void AnalyticsManager::onFirstFrame() {
  Ref<AnalyticsManager> self(this);
  analytics::service(engine()).checkAndFixDependencies([self](analytics::DependencyStatus status) {
    if (self) self->OnDependenciesChecked(status);
  });
}

void AnalyticsManager::OnDependenciesChecked(analytics::DependencyStatus status) {
  // On any other status app stays as it was and neither consent switch is set here.
  if (status != analytics::DependencyStatus::Available) {
    engine().log().warning(std::string("analytics: not configured, the service is ") + analytics::statusName(status));
    return;
  }
  analytics::AnalyticsService& service = analytics::service(engine());
  app = service.defaultApp();
  // A missing preference counts as no consent.
  bool consent = engine().prefs().getString(pref::kIsPrivacyPolicyAccepted, pref::kNo) == pref::kYes;
  service.setAnalyticsCollectionEnabled(consent);
  service.setReportUncaughtExceptionsAsFatal(consent);
}

void AnalyticsManager::SendEvent(const std::string& name) { analytics::service(engine()).logEvent(name); }

void AnalyticsManager::MostPlayedVehicle(int vehiclenumber) {
  SendEvent("most_played_vehicle_" + twoDigitNumber(vehiclenumber));
}

void AnalyticsManager::MostPlayedTrailer(int trailernumber) {
  SendEvent("most_played_trailer_" + twoDigitNumber(trailernumber));
}

void AnalyticsManager::MostPlayedCargo(const std::string& cargoname) { SendEvent("most_played_cargo_" + cargoname); }

void AnalyticsManager::MostSelectedLocation(const std::string& locationname) {
  SendEvent("most_selected_location_" + locationname);
}

}  // namespace ov
