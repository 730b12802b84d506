#pragma once
// FeedbackMoreGamesGenericShareManager: leaves the game for the outside
// world — the game's store page, the maker's developer page, the privacy
// policy page and the share of a prepared text. Links are handed to the
// system unchanged; nothing is validated, awaited or reported.
#include <string>

#include "platform/engine.h"

namespace ov {

class FeedbackMoreGamesGenericShareManager : public Singleton<FeedbackMoreGamesGenericShareManager> {
 public:
  static FeedbackMoreGamesGenericShareManager& Instance() {
    return Singleton<FeedbackMoreGamesGenericShareManager>::Instance("FeedbackMoreGamesGenericShareManager");
  }

  std::string FeedbackAndroidPackageName = "Package Name e.g 'com.quarnvale'";
  std::string DeveloperPageLinkAndroid;  // start value: the developer page of the services table
  std::string GameTitleAndroid = "'Game Title' Here For Generic Share";
  std::string GameSubjectAndroid = "'Game Subject' For Generic Share";
  std::string GameMessageToShareAndroid = "Message + Game Link";
  std::string PrivacyPolicyWebLink;  // scene data

  FeedbackMoreGamesGenericShareManager();
  void onCreate() override;

  void OpenFeedback();
  void OpenMoreGames();
  void OpenPrivacyPolicy();
  void OpenShareIt();

  // The store page of the game: store address + "store/apps/details?id=" +
  // the package name, appended as it is.
  std::string FeedbackLink() const;
};

// The feedback mail link the home menu and the driving screen open:
// "mailto:" + address + "?subject=Player Feedback | Ostrevine&body=".
std::string feedbackMailLink(const std::string& supportMailAddress);
// The same with the support address of the services table.
std::string feedbackMailLink();
// Opens a link through the operating system (for callers that open a
// manager's address directly, and the mail link).
void openLink(Engine& engine, const std::string& url);

}  // namespace ov
