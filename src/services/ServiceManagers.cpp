/*
 * Creates the service singletons and copies their settings from the shared services table.
 * AnalyticsManager takes nothing from it. A missing or damaged table makes configuration throw.
 */
#include "services/ServiceManagers.h"

#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"
#include "services/ServiceSettings.h"

namespace ov::services {

// Copies just the unit identifier; the ad network settings are read by AdsManager itself if it has
// to create the service.
void configureFromTable(AdsManager& ads) { ads.RewardedAdId = serviceSettings().rewardedAdUnitId; }

void configureFromTable(FeedbackMoreGamesGenericShareManager& share) {
  const ServiceSettings& s = serviceSettings();
  // Replaces the placeholder texts that these fields hold by default, which would otherwise end up
  // in links and shares.
  share.FeedbackAndroidPackageName = s.androidPackageName;
  share.DeveloperPageLinkAndroid = s.developerPageLink;
  share.PrivacyPolicyWebLink = s.privacyPolicyWebLink;
  share.GameTitleAndroid = s.shareTitle;
  share.GameSubjectAndroid = s.shareSubject;
  share.GameMessageToShareAndroid = s.shareMessage;
}

void createServiceManagers(Engine& engine) {
  engine.createObject("AdsManager").addWith<AdsManager>([](AdsManager& a) { configureFromTable(a); });
  engine.createObject("AnalyticsManager").add<AnalyticsManager>();
  engine.createObject("FeedbackMoreGamesGenericShareManager")
      .addWith<FeedbackMoreGamesGenericShareManager>(
          [](FeedbackMoreGamesGenericShareManager& s) { configureFromTable(s); });
}

}  // namespace ov::services
