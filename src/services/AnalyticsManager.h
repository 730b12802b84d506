#pragma once
// AnalyticsManager: reports which trucks, trailers, cargo jobs and starting
// locations are played, and sets the analytics collection and the crash
// reporter from the player's privacy choice once per start.
#include <string>

#include "platform/analytics.h"
#include "platform/engine.h"

namespace ov {

class AnalyticsManager : public Singleton<AnalyticsManager> {
 public:
  static AnalyticsManager& Instance() { return Singleton<AnalyticsManager>::Instance("AnalyticsManager"); }

  // Set once the service reports itself available.
  analytics::App* app = nullptr;

  void onCreate() override;
  void onFirstFrame() override;

  void MostPlayedVehicle(int vehiclenumber);
  void MostPlayedTrailer(int trailernumber);
  void MostPlayedCargo(const std::string& cargoname);
  void MostSelectedLocation(const std::string& locationname);

 private:
  void OnDependenciesChecked(analytics::DependencyStatus status);
  void SendEvent(const std::string& name);
};

// A number written with at least two digits, zero-padded after any sign:
// 5 -> "05", 123 -> "123", -1 -> "-01".
std::string twoDigitNumber(int value);

}  // namespace ov
