/*
 * Drives the analytics service through a real engine and checks both what it received and what
 * reached analytics.jsonl. A test calls start() to store the privacy choice, set the dependency
 * status and add the manager, then untilChecked() to run frames until the background check
 * reports. Events sent earlier are held, and the stored choice then decides whether they are
 * written. Other tests cover error records, log paths that cannot be written to, and a second
 * manager. Loops call h.restart() per case, which keeps the data directory, so leftover log files
 * are removed by hand where they matter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/analytics.h"
#include "services/AnalyticsManager.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// The lines of analytics.jsonl, parsed.
std::vector<nlohmann::json> fileLines(const Harness& h) {
  std::vector<nlohmann::json> out;
  std::ifstream in(h.dir().file("analytics.jsonl"));
  // A missing file gives an empty list, since getline fails at once. A line that is not valid JSON
  // makes parse throw, which fails the test.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Skips lines without an "event" key, such as the fatal_exception ones, and keeps the file's
// order.
std::vector<std::string> writtenEvents(const Harness& h) {
  std::vector<std::string> names;
  for (auto& line : fileLines(h))
    if (line.contains("event")) names.push_back(line["event"]);
  return names;
}

// Throws on every frame it runs; the crash test looks for this message in both the engine log and
// the file.
class Failing : public Component {
 public:
  void onFrame() override { throw std::runtime_error("wheel collider missing"); }
};

class AnalyticsFixture : public ::testing::Test {
 protected:
  // The preference and the status go in before the manager exists, so its check finds them in
  // place. An empty storedChoice writes no preference; an empty status forces nothing, so the real
  // check of the log file decides.
  void start(std::optional<std::string> storedChoice,
             std::optional<analytics::DependencyStatus> status = analytics::DependencyStatus::Available) {
    Engine& e = h.engine();
    if (storedChoice) e.prefs().setString("IsPrivacyPolicyAccepted", *storedChoice);
    service = &analytics::service(e);
    service->forceDependencyStatus(status);
    manager = &e.createObject("AnalyticsManager").add<AnalyticsManager>();
  }
  // Runs frames until the background check has reported (a few ms at most).
  void untilChecked() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!service->dependencyCheckCompleted() && std::chrono::steady_clock::now() < deadline) {
      // The result is only seen while frames run, so sleeping alone would not be enough. The
      // deadline keeps a check that never reports from hanging the test.
      h.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(service->dependencyCheckCompleted());
    // One more frame, so that whatever the manager does in response has run before the test looks.
    h.frames(1);
  }
  // Names as the service got them, whether or not they were written; comparing this with
  // writtenEvents() shows the effect of consent.
  std::vector<std::string> received() const {
    std::vector<std::string> names;
    for (auto& e : service->receivedEvents()) names.push_back(e.name);
    return names;
  }

  Harness h;
  // Both belong to the current engine: after h.restart(), call start() before using them again.
  analytics::AnalyticsService* service = nullptr;
  AnalyticsManager* manager = nullptr;
};

TEST(AnalyticsNames, NumbersUseTheTwoDigitFormat) {
  // Padding counts digits and not the sign, so -1 becomes "-01" while -12 and 123 are left as they
  // are.
  const std::pair<int, const char*> table[] = {{0, "00"}, {3, "03"}, {5, "05"}, {12, "12"},
                                               {123, "123"}, {-1, "-01"}, {-12, "-12"}};
  for (auto [n, text] : table) EXPECT_EQ(twoDigitNumber(n), text) << n;
}

TEST_F(AnalyticsFixture, EventNamesCarryTheValueUnchanged) {
  start("Yes");
  untilChecked();
  manager->MostPlayedVehicle(5);
  manager->MostPlayedVehicle(123);
  manager->MostPlayedVehicle(-1);
  manager->MostPlayedTrailer(0);
  manager->MostPlayedCargo("Steel Pipes  Long");
  manager->MostSelectedLocation(" Harbour City");
  // The double space and the leading space must survive: names are joined on without trimming or
  // escaping.
  const std::vector<std::string> expected{
      "most_played_vehicle_05",           "most_played_vehicle_123",      "most_played_vehicle_-01",
      "most_played_trailer_00",           "most_played_cargo_Steel Pipes  Long",
      "most_selected_location_ Harbour City"};
  EXPECT_EQ(received(), expected);
  EXPECT_EQ(writtenEvents(h), expected);
  for (auto& line : fileLines(h)) EXPECT_TRUE(line["timestamp"].is_string());
}

struct ConsentCase {
  std::optional<std::string> stored;
  bool consent;
};

TEST_F(AnalyticsFixture, ConsentSetsBothSwitchesAndHeldEventsFollowIt) {
  // Only the exact word "Yes" gives consent; "YES" counts as a refusal.
  const ConsentCase cases[] = {{"Yes", true}, {"No", false}, {std::nullopt, false}, {"YES", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<missing>"));
    h.restart();
    // The restart keeps the directory, so lines from the previous case would otherwise be counted
    // in this one.
    std::remove(h.dir().file("analytics.jsonl").c_str());
    start(c.stored);
    manager->MostPlayedCargo("Logs");  // before the check has even started
    h.frames(1);
    manager->MostPlayedTrailer(2);  // while it runs
    EXPECT_EQ(service->heldEventCount(), 2u);
    EXPECT_TRUE(writtenEvents(h).empty());
    untilChecked();
    // Must be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(service->collectionEnabled().has_value());
    EXPECT_EQ(*service->collectionEnabled(), c.consent);
    EXPECT_EQ(service->reportsUncaughtExceptionsAsFatal(), c.consent);
    EXPECT_NE(manager->app, nullptr);
    EXPECT_EQ(service->heldEventCount(), 0u);
    manager->MostPlayedVehicle(1);
    std::vector<std::string> expected;
    // Held events are written first, in the order they were sent, followed by the one sent after
    // the check.
    if (c.consent) expected = {"most_played_cargo_Logs", "most_played_trailer_02", "most_played_vehicle_01"};
    EXPECT_EQ(writtenEvents(h), expected);
    // All three are received even without consent; only the writing is withheld.
    EXPECT_EQ(received().size(), 3u);
  }
}

TEST_F(AnalyticsFixture, UnavailableServiceSetsNothingButStillReceivesEvents) {
  for (auto status : {analytics::DependencyStatus::UnavailableUpdating, analytics::DependencyStatus::UnavailableMissing}) {
    SCOPED_TRACE(analytics::statusName(status));
    h.restart();
    start("Yes", status);
    manager->MostPlayedVehicle(3);
    untilChecked();
    // Empty, not false: collection was switched neither on nor off, although the stored choice is
    // "Yes".
    EXPECT_FALSE(service->collectionEnabled().has_value());
    EXPECT_FALSE(service->reportsUncaughtExceptionsAsFatal());
    EXPECT_EQ(manager->app, nullptr);
    manager->MostSelectedLocation("Quarry");
    EXPECT_EQ(received(), (std::vector<std::string>{"most_played_vehicle_03", "most_selected_location_Quarry"}));
    EXPECT_TRUE(writtenEvents(h).empty());
  }
}

TEST_F(AnalyticsFixture, CrashReporterRecordsContainedErrorsOnlyWithConsent) {
  for (const char* choice : {"Yes", "No"}) {
    SCOPED_TRACE(choice);
    h.restart();
    std::remove(h.dir().file("analytics.jsonl").c_str());
    start(std::string(choice));
    untilChecked();
    h.engine().createObject("Broken").add<Failing>();
    h.frames(2);
    ASSERT_TRUE(h.logged("wheel collider missing"));
    int crashes = 0;
    for (auto& line : fileLines(h))
      if (line.contains("fatal_exception")) {
        ++crashes;
        EXPECT_NE(line["fatal_exception"].get<std::string>().find("wheel collider missing"), std::string::npos);
      }
    // The component throws once in each of the two frames, and the engine carries on after the
    // first error, so consent gives two records. The engine log has the message in either case.
    EXPECT_EQ(crashes, std::string(choice) == "Yes" ? 2 : 0);
  }
}

TEST_F(AnalyticsFixture, DependencyCheckFindsAnUnwritableLog) {
  // A directory where the log file should be: nothing can be appended.
  std::filesystem::create_directories(h.dir().file("analytics.jsonl"));
  // No forced status here, so the service has to find the directory itself.
  start("Yes", std::nullopt);
  untilChecked();
  EXPECT_EQ(service->dependencyStatus(), analytics::DependencyStatus::UnavailablePermission);
  EXPECT_EQ(manager->app, nullptr);
}

// A FIFO (or a link to one) where the log should be: opening it to append
// waited for a reader that never came, and the game hung at its start.
TEST_F(AnalyticsFixture, AFifoForTheLogIsRefusedWithoutWaiting) {
  std::string log = h.dir().file("analytics.jsonl");
  for (bool viaLink : {false, true}) {
    SCOPED_TRACE(viaLink ? "a link to a FIFO" : "a FIFO");
    h.restart();
    std::filesystem::remove(log);
    std::filesystem::remove(h.dir().file("fifo"));
    // In the second pass the FIFO gets its own name and the log path becomes a link to it. The
    // link's target is relative, so it resolves inside the data directory.
    std::string fifo = viaLink ? h.dir().file("fifo") : log;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    if (viaLink) std::filesystem::create_symlink("fifo", log);
    start("Yes", std::nullopt);
    untilChecked();
    EXPECT_EQ(service->dependencyStatus(), analytics::DependencyStatus::UnavailablePermission);
    EXPECT_TRUE(h.logged("is not a regular file")) << "the check says why";
    // Written to by a service that was told it may: refused, not waited on.
    h.restart();
    // The status is forced to Available, which skips the refusal tested above and leaves it to the
    // write itself.
    start("Yes");
    untilChecked();
    manager->MostPlayedVehicle(1);
    EXPECT_TRUE(h.logged("analytics: cannot write " + log));
    // status() follows links, so this shows in both passes that the FIFO was not replaced by a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::status(fifo)));
  }
}

TEST_F(AnalyticsFixture, FirstInstanceWins) {
  start("Yes");
  // The second manager takes its whole object with it, so not even an inactive "Second" can be
  // found afterwards.
  h.engine().createObject("Second").add<AnalyticsManager>();
  EXPECT_EQ(AnalyticsManager::instance(), manager);
  EXPECT_EQ(h.engine().findIncludingInactive("Second"), nullptr);
  EXPECT_TRUE(manager->object().keptAcrossScenes());
}

}  // namespace
