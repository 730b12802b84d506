/*
 * Follows links, mails and shares from the manager calls down to what a backend receives. The
 * fixture tests read a recording backend in the harness engine, so they can compare exact
 * addresses and intents. Expected values mostly come from the settings table, which ties the tests
 * to the wiring rather than to particular addresses. The opener tests build a DesktopBackend
 * themselves and start a real child process, which they reap before they look at its result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os.h"
#include "platform/ui.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"
#include "services/ServiceManagers.h"
#include "services/ServiceSettings.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;
using ov::testing::TempDir;

namespace {

class LinksFixture : public ::testing::Test {
 protected:
  FeedbackMoreGamesGenericShareManager& manager() { return FeedbackMoreGamesGenericShareManager::Instance(); }
  // The pointer from recording() is used unchecked, so the harness engine has to run on a
  // recording backend.
  os::RecordingBackend& recorded() { return *os::service(h.engine()).recording(); }
  Harness h;
};

TEST_F(LinksFixture, FeedbackOpensTheStorePageWithThePackageNameAsItIs) {
  const auto& table = services::serviceSettings();
  // The name is appended without encoding or checks: "odd name&x=1#y" gives an address ending in
  // "id=odd name&x=1#y", and an empty name still opens the page, with the address ending at "id=".
  for (std::string package : {"org.example.ostrevine", "com.quarnvale", "odd name&x=1#y", ""}) {
    manager().FeedbackAndroidPackageName = package;
    manager().OpenFeedback();
    EXPECT_EQ(recorded().opened.back(), table.storeAddress + "store/apps/details?id=" + package);
  }
}

TEST_F(LinksFixture, MoreGamesAndPrivacyOpenTheStoredAddressesUnchecked) {
  manager().DeveloperPageLinkAndroid = "https://apps.example.com/store/apps/dev?id=42";
  manager().PrivacyPolicyWebLink = "";
  manager().OpenMoreGames();
  manager().OpenPrivacyPolicy();
  // Comparing the whole list checks the order too, and shows that an empty privacy link is still
  // handed to the backend instead of being dropped.
  EXPECT_EQ(recorded().opened, (std::vector<std::string>{"https://apps.example.com/store/apps/dev?id=42", ""}));
}

TEST_F(LinksFixture, DeveloperPageStartsAsTheStoresDeveloperPath) {
  const std::string& link = manager().DeveloperPageLinkAndroid;
  EXPECT_EQ(link, services::serviceSettings().developerPageLink);
  EXPECT_NE(link.find("store/apps/dev?id="), std::string::npos);
}

TEST_F(LinksFixture, FeedbackMailHasTheFixedSubjectUnencodedAndAnEmptyBody) {
  // Spaces and the bar stay as they are, and "body=" ends the link with nothing after it. Called
  // without an argument, the function takes the support address from the table.
  EXPECT_EQ(feedbackMailLink("help@example.org"), "mailto:help@example.org?subject=Player Feedback | Ostrevine&body=");
  openLink(h.engine(), feedbackMailLink());
  EXPECT_EQ(recorded().opened.back(),
            "mailto:" + services::serviceSettings().supportMailAddress + "?subject=Player Feedback | Ostrevine&body=");
}

TEST_F(LinksFixture, ShareWithTheStartValuesSendsThePlaceholders) {
  manager().OpenShareIt();
  // This has to be an ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(recorded().started.size(), 1u);
  const os::Intent& intent = recorded().started[0];
  EXPECT_EQ(intent.action, "android.intent.action.SEND");
  EXPECT_EQ(intent.type, "text/plain");
  using Extras = std::vector<std::pair<std::string, std::string>>;
  // The extras are an ordered list of pairs, so the test fixes their order (subject, title, text)
  // as well as their values.
  EXPECT_EQ(intent.extras, (Extras{{"android.intent.extra.SUBJECT", "'Game Subject' For Generic Share"},
                                   {"android.intent.extra.TITLE", "'Game Title' Here For Generic Share"},
                                   {"android.intent.extra.TEXT", "Message + Game Link"}}));
}

TEST_F(LinksFixture, ServiceManagersAreConfiguredFromTheTable) {
  services::createServiceManagers(h.engine());
  const auto& table = services::serviceSettings();
  EXPECT_EQ(manager().FeedbackAndroidPackageName, table.androidPackageName);
  EXPECT_EQ(manager().PrivacyPolicyWebLink, table.privacyPolicyWebLink);
  EXPECT_EQ(manager().GameMessageToShareAndroid, table.shareMessage);
  EXPECT_NE(h.engine().find("AdsManager"), nullptr);
  EXPECT_NE(h.engine().find("AnalyticsManager"), nullptr);
  // The roots are counted straight after this second call with no frame in between, so the surplus
  // managers must not be among them even for a moment.
  services::createServiceManagers(h.engine());  // a second scene holding them: the first ones win
  EXPECT_EQ(h.engine().roots().size(), 3u);
}

TEST_F(LinksFixture, NoticeShowsForAWhileAndANewOneReplacesIt) {
  os::OsService& service = os::service(h.engine());
  service.showNotice("first");
  // The second argument is the time on screen in seconds. This call comes while "first" is still
  // showing, so the count of three objects below would be six if both notices stayed.
  service.showNotice("Share text copied to the clipboard", 2.5);
  h.frames(1);
  ASSERT_EQ(h.engine().findAllWithTag("Untagged").size(), 3u) << "one notice: canvas, panel, text";
  SceneObject* text = h.find("Notice/Panel/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get<Text>()->text, "Share text copied to the clipboard");
  // One frame plus 2.3 s is still short of the 2.5 s asked for; the further 0.4 s brings it to
  // about 2.7 s, when the notice must be gone.
  h.seconds(2.3);
  EXPECT_NE(h.find("Notice"), nullptr);
  h.seconds(0.4);
  EXPECT_EQ(h.find("Notice"), nullptr);
}

TEST(ServiceSettingsTest, MissingOrMistypedEntriesAreNamed) {
  EXPECT_THROW(services::parseServiceSettings("{"), std::runtime_error);
  // A try block is used here because the message matters too: it has to name the entry whose type
  // is wrong. FAIL() is reached when nothing was thrown.
  try {
    services::parseServiceSettings(R"({"storeAddress": 3})");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("storeAddress"), std::string::npos);
  }
  EXPECT_THROW(ads::parseFillMode("sometimes"), std::invalid_argument);
}

// --- The desktop opener ------------------------------------------------------

// A stand-in for xdg-open that writes its arguments, NUL-separated, to a file.
class Opener {
 public:
  Opener() {
    // The script writes the argument count on one line, then each argument followed by a NUL. A
    // newline inside an argument therefore cannot be mistaken for a separator. The output goes
    // beside the script itself, found through $0, so the opener needs no extra argument for it.
    std::ofstream script(path());
    script << "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")/argv\"\n"
              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out\"\n";
    // The file must be closed before it is run, since Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    chmod(path().c_str(), 0755);
  }
  std::string path() const { return dir.file("opener"); }
  // The argument count and the arguments the opener was started with.
  std::pair<int, std::vector<std::string>> arguments() const {
    std::ifstream in(dir.file("argv"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    size_t newline = text.find('\n');
    // If the opener never ran there is no file and the text is empty. The count -1 keeps that
    // apart from an opener started with no arguments, which would give 0.
    if (newline == std::string::npos) return {-1, {}};
    int count = std::stoi(text.substr(0, newline));
    std::vector<std::string> args;
    // For "1\n--help\0" the newline is at 1, so reading starts at 2, finds the NUL at 8, stores
    // "--help" and moves to 9, the end of the text.
    for (size_t at = newline + 1; at < text.size();) {
      size_t end = text.find('\0', at);
      args.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return {count, args};
  }
  TempDir dir;
};

TEST(DesktopOpenerTest, LinkReachesTheOpenerAsOneUnchangedArgumentAndRunsNothingElse) {
  Opener opener;
  const std::string canary = opener.dir.file("canary");
  // Most of these would create the canary file if a shell ever read them, each by another route: a
  // semicolon, a substitution, backticks, closing quotes, or a newline. The last one looks like an
  // option and must still arrive as a plain argument.
  const std::string links[] = {
      "https://example.org/?q=1; rm -rf ~; touch " + canary,
      "https://example.org/$(touch " + canary + ")",
      "https://example.org/`touch " + canary + "`",
      "mailto:a@example.org?subject=Player Feedback | Ostrevine&body=\" ' && touch " + canary,
      "https://example.org/'\"'\"'; touch " + canary + " #",
      "https://example.org/\ntouch " + canary,
      "--help",
  };
  Log log;
  os::DesktopBackend backend(log, opener.path());
  for (const auto& link : links) {
    SCOPED_TRACE(link);
    // Removing the previous result makes a link that starts nothing show up as count -1 instead of
    // passing on old data.
    std::filesystem::remove(opener.dir.file("argv"));
    backend.openUrl(link);
    // The child has to be finished before its argument file is read, so this call must come before
    // arguments().
    backend.reap(true);
    auto [count, args] = opener.arguments();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(args, std::vector<std::string>{link});
    EXPECT_FALSE(std::filesystem::exists(canary));
  }
  EXPECT_EQ(backend.runningOpeners(), 0u);
  EXPECT_EQ(log.errorCount(), 0u);
}

TEST(DesktopOpenerTest, MissingOrFailingOpenerIsLogged) {
  Log log;
  // Two different failures are told apart by their messages: here the program cannot be started at
  // all, while "false" below does start and then exits with a non-zero status.
  os::DesktopBackend missing(log, "/nonexistent/xdg-open");
  missing.openUrl("https://example.org/");
  missing.reap(true);
  EXPECT_TRUE(log.contains("cannot open link"));

  Log failingLog;
  os::DesktopBackend failing(failingLog, "false");
  failing.openUrl("https://example.org/");
  failing.reap(true);
  EXPECT_TRUE(failingLog.contains("could not open the link"));
}

TEST(DesktopOpenerTest, ShareCopiesTheTextAndShowsANotice) {
  Log log;
  std::string clipboard, notice;
  // The first callback stands for the clipboard and returns true for success; the second receives
  // the notice. Just the text extra is copied, so the subject set below must not appear in the
  // clipboard.
  os::DesktopBackend backend(
      log, "xdg-open", [&](const std::string& text) {
        clipboard = text;
        return true;
      },
      [&](const std::string& text) { notice = text; });
  os::Intent intent;
  intent.setAction(os::kActionSend);
  intent.setType("text/plain");
  intent.putExtra(os::kExtraSubject, "subject");
  intent.putExtra(os::kExtraText, "come and haul");
  backend.startActivity(intent);
  EXPECT_EQ(clipboard, "come and haul");
  EXPECT_EQ(notice, os::kShareCopiedNotice);

  // With no callbacks given there is no clipboard to write to, and the share ends in a log entry.
  os::DesktopBackend noClipboard(log, "xdg-open");
  noClipboard.startActivity(intent);
  EXPECT_TRUE(log.contains("could not be put on the clipboard"));
}

}  // namespace
