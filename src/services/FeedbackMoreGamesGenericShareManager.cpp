/*
 * Builds the game's outside links and the share message and passes them to the operating system.
 * The constructor fills the developer page from the services table, and other link and text fields
 * can be filled later by configuration. FeedbackLink and the mail link without an argument read
 * the table when called, so they throw if it cannot be read.
 */
#include "services/FeedbackMoreGamesGenericShareManager.h"

#include "platform/os.h"
#include "services/ServiceSettings.h"

namespace ov {

namespace {
// The developer page start value: the store's developer path with the
// maker's store number, from the services table when it can be read.
std::string startDeveloperPageLink() {
  try {
    // The constructor relies on this not failing when the table is missing or damaged: the error
    // is logged if an engine is running, and the link starts empty.
    return services::serviceSettings().developerPageLink;
  } catch (const std::exception& e) {
    if (Engine::hasCurrent()) Engine::current().log().error(e.what());
    return {};
  }
}
}  // namespace

FeedbackMoreGamesGenericShareManager::FeedbackMoreGamesGenericShareManager()
    : DeveloperPageLinkAndroid(startDeveloperPageLink()) {}

void FeedbackMoreGamesGenericShareManager::onCreate() { claimInstance(); }

std::string FeedbackMoreGamesGenericShareManager::FeedbackLink() const {
  // The path is joined without a separator, so the store address must already end with a slash.
  return services::serviceSettings().storeAddress + "store/apps/details?id=" + FeedbackAndroidPackageName;
}

void FeedbackMoreGamesGenericShareManager::OpenFeedback() { openLink(engine(), FeedbackLink()); }

void FeedbackMoreGamesGenericShareManager::OpenMoreGames() { openLink(engine(), DeveloperPageLinkAndroid); }

void FeedbackMoreGamesGenericShareManager::OpenPrivacyPolicy() { openLink(engine(), PrivacyPolicyWebLink); }

void FeedbackMoreGamesGenericShareManager::OpenShareIt() {
  os::Intent intent;
  intent.setAction(os::kActionSend);
  intent.setType("text/plain");
  intent.putExtra(os::kExtraSubject, GameSubjectAndroid);
  intent.putExtra(os::kExtraTitle, GameTitleAndroid);
  // The message is the shared body; a link to the game must be part of this text, as no other
  // field carries one.
  intent.putExtra(os::kExtraText, GameMessageToShareAndroid);
  os::service(engine()).startActivity(intent);
}

std::string feedbackMailLink(const std::string& supportMailAddress) {
  return "mailto:" + supportMailAddress + "?subject=Player Feedback | Ostrevine&body=";
}

std::string feedbackMailLink() { return feedbackMailLink(services::serviceSettings().supportMailAddress); }

void openLink(Engine& engine, const std::string& url) { os::service(engine).openURL(url); }

}  // namespace ov
