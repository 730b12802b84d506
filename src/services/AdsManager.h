#pragma once
// AdsManager: the rewarded video that pays the player gold, and the player's
// privacy choice applied to every ad request.
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace ov {

enum class MaximumAdContentRatting { G, PG, T, MA, Unspecified };

class AdsManager : public Singleton<AdsManager> {
 public:
  // The live instance; a fallback one has no unit identifier.
  static AdsManager& Instance() { return Singleton<AdsManager>::Instance("AdsManager"); }

  MaximumAdContentRatting Macr = MaximumAdContentRatting::MA;
  std::string RewardedAdId;
  ads::RewardedAdHandle LoadedRewardedAd;
  bool IsPrivacyPolicyAccepted = true;
  // Who waits for the result: "MainFreeCash" (home) or "PlayFreeCash" (a run).
  std::string RewardedAdFor = "None";
  int ReloadRewardedAdAttempts = 0;

  void onCreate() override;
  void onFirstFrame() override;

  // The caller sets RewardedAdFor first; the result comes later through
  // RewardedVideoAdResult (at once when nothing is ready).
  void ShowRewardedVideoAd();
  void RewardedVideoAdResult(bool result);
  ads::MaxAdContentRating GetMaxAdContentRating() const;
  ads::AdRequest CreateAdRequest() const;
  // Drops the held ad and loads a new one.
  void LoadRewardedAd();

 private:
  ads::AdsService& adsService();
  void OnRewardedAdLoaded(ads::RewardedAdHandle ad, const std::optional<ads::AdError>& error);
  void SubscribeToAdEvents(ads::RewardedAd& ad);
};

}  // namespace ov
