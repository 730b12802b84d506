/*
 * Keeps one rewarded video loaded ahead of time, shows it on request and passes the outcome to the
 * screen named in RewardedAdFor. The first frame configures and initialises the ad service, and
 * its callback starts the first load. Failed loads are retried with growing delays, and a video
 * that closes or fails to show triggers the next load. Callbacks hold a Ref to the manager and
 * test it first, since they can arrive after the manager is gone.
 */
#include "services/AdsManager.h"

#include <algorithm>

#include "services/RewardedAdReceivers.h"
#include "services/ServiceSettings.h"
#include "state/PrefKeys.h"

namespace ov {

namespace {
// Names the delayed retry; defineOperation, callLater and cancelCall must all use this same name.
constexpr const char* kLoadRewardedAd = "LoadRewardedAd";
constexpr int kMaxBackOffExponent = 6;  // retries settle at 64 s
}  // namespace

void AdsManager::onCreate() {
  // A duplicate stops here, before it registers the retry or touches the preferences.
  if (!claimInstance()) return;
  defineOperation(kLoadRewardedAd, [this] { LoadRewardedAd(); });
  PrefStore& prefs = engine().prefs();
  if (!prefs.hasKey(pref::kIsPrivacyPolicyAccepted))
    prefs.setString(pref::kIsPrivacyPolicyAccepted, pref::kDefaultIsPrivacyPolicyAccepted);
  // Any stored word other than kYes counts as not accepted.
  IsPrivacyPolicyAccepted = prefs.getString(pref::kIsPrivacyPolicyAccepted) == pref::kYes;
}

ads::AdsService& AdsManager::adsService() {
  // A service already registered with the engine wins; the table's network settings matter only
  // when none exists yet.
  if (auto* existing = engine().system<ads::AdsService>()) return *existing;
  return ads::service(engine(), services::serviceSettings().adNetwork);
}

void AdsManager::onFirstFrame() {
  ads::AdsService& service = adsService();
  service.setRaiseAdEventsOnMainThread(true);
  ads::RequestConfiguration configuration;
  configuration.maxAdContentRating = GetMaxAdContentRating();
  configuration.sameAppKeyEnabled = IsPrivacyPolicyAccepted;
  configuration.tagForChildDirectedTreatment = ads::ChildDirectedTreatment::False;
  // Set before initialize, because the first load starts from the initialisation callback and
  // should already follow this configuration.
  service.setRequestConfiguration(configuration);
  Ref<AdsManager> self(this);
  service.initialize([self](const ads::InitialisationStatus&) {
    if (self) self->LoadRewardedAd();
  });
}

ads::MaxAdContentRating AdsManager::GetMaxAdContentRating() const {
  switch (Macr) {
    case MaximumAdContentRatting::G: return ads::MaxAdContentRating::G;
    case MaximumAdContentRatting::PG: return ads::MaxAdContentRating::PG;
    case MaximumAdContentRatting::T: return ads::MaxAdContentRating::T;
    case MaximumAdContentRatting::MA: return ads::MaxAdContentRating::MA;
    default: return ads::MaxAdContentRating::Unspecified;
  }
}

ads::AdRequest AdsManager::CreateAdRequest() const {
  ads::AdRequest::Builder builder;
  // Read for each request, so a changed choice applies from the next load on. Without consent the
  // extras ask for non-personalised ads and restricted data processing.
  if (!IsPrivacyPolicyAccepted) builder.addExtra("npa", "1").addExtra("rdp", "1");
  return builder.build();
}

void AdsManager::LoadRewardedAd() {
  // The held ad goes first, so until the new one arrives ShowRewardedVideoAd reports false.
  if (LoadedRewardedAd) {
    LoadedRewardedAd->destroy();
    LoadedRewardedAd.reset();
  }
  Ref<AdsManager> self(this);
  adsService().loadRewardedAd(RewardedAdId, CreateAdRequest(),
                              [self](ads::RewardedAdHandle ad, std::optional<ads::AdError> error) {
                                if (self) self->OnRewardedAdLoaded(std::move(ad), error);
                              });
}

void AdsManager::OnRewardedAdLoaded(ads::RewardedAdHandle ad, const std::optional<ads::AdError>& error) {
  if (!ad || error) {
    cancelCall(kLoadRewardedAd);
    ++ReloadRewardedAdAttempts;
    // The counter is raised first, so the delays run 2, 4, 8, 16, 32 and 64 s, then stay at 64.
    // The cap also keeps the shift small however many attempts fail.
    double delay = double(1 << std::min(kMaxBackOffExponent, ReloadRewardedAdAttempts));
    engine().log().info("ads: rewarded ad failed to load (" + (error ? error->message : std::string("no ad")) +
                        "), retrying in " + std::to_string(int(delay)) + " s");
    callLater(kLoadRewardedAd, delay);
    return;
  }
  ReloadRewardedAdAttempts = 0;
  // A retry still pending from an earlier failure would call LoadRewardedAd and throw away the ad
  // that has just arrived.
  cancelCall(kLoadRewardedAd);
  LoadedRewardedAd = std::move(ad);
  SubscribeToAdEvents(*LoadedRewardedAd);
}

void AdsManager::SubscribeToAdEvents(ads::RewardedAd& ad) {
  Ref<AdsManager> self(this);
  ad.onAdPaid = [](const ads::AdValue&) {};
  ad.onAdImpressionRecorded = [] {};
  ad.onAdClicked = [] {};
  ad.onAdFullScreenContentOpened = [] {};
  ad.onAdFullScreenContentClosed = [self] {
    if (self) self->LoadRewardedAd();
  };
  ad.onAdFullScreenContentFailed = [self](const ads::AdError&) {
    if (self) self->LoadRewardedAd();
  };
}

void AdsManager::ShowRewardedVideoAd() {
  if (LoadedRewardedAd && LoadedRewardedAd->canShowAd()) {
    Ref<AdsManager> self(this);
    // True is reported from the reward callback, not from the video being opened or closed.
    LoadedRewardedAd->show([self](const ads::Reward&) {
      if (self) self->RewardedVideoAdResult(true);
    });
    return;
  }
  RewardedVideoAdResult(false);
  LoadRewardedAd();
}

void AdsManager::RewardedVideoAdResult(bool result) {
  if (RewardedAdFor == "MainFreeCash") {
    if (auto* home = engine().findObjectOfType<MainFreeCashReceiver>()) {
      // The receiver interface is not a Component, so a cross-cast is needed to reach
      // startSequence on the same object.
      auto* component = dynamic_cast<Component*>(home);
      if (component) component->startSequence("FreeGoldRewardedOrNot", home->FreeGoldRewardedOrNot(result));
    }
  } else if (RewardedAdFor == "PlayFreeCash") {
    if (auto* run = engine().findObjectOfType<PlayFreeCashReceiver>()) run->FreeGoldRewardedOrNot(result);
  }
}

}  // namespace ov
