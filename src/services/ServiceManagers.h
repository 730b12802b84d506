#pragma once
// Builds the three service singletons for a scene, configured from the
// services table (unit identifier, package name, links, share texts).
namespace ov {
class Engine;
class AdsManager;
class FeedbackMoreGamesGenericShareManager;
}

namespace ov::services {

void configureFromTable(AdsManager& ads);
void configureFromTable(FeedbackMoreGamesGenericShareManager& share);
// Creates "AdsManager", "AnalyticsManager" and
// "FeedbackMoreGamesGenericShareManager" objects; where an instance already
// lives, the new object destroys itself as every singleton does.
void createServiceManagers(Engine& engine);

}  // namespace ov::services
