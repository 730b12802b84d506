/*
 * Plays rewarded ads through a simulated network on the engine's clock, from the privacy choice
 * and the loads with their retries to the video and its result. The fixture sets up the network
 * with its settings and then the manager, and the tests step time forward so that loads, waits and
 * videos run their course. A result goes from the network to the manager, which picks the receiver
 * by the RewardedAdFor tag; the receiver records it and clears the tag. Tests judge the outcome by
 * those records, by the ad the manager holds and by the network's list of load requests. A test
 * that starts over calls restart() and then start(), and creates its receivers anew.
 */
#include <gtest/gtest.h>

#include <optional>

#include "content/assets/audio_setup.h"
#include "platform/ads.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "services/AdsManager.h"
#include "services/RewardedAdReceivers.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Length of a simulated step in seconds. Timed checks allow two of them, 0.1 s, as an event is
// seen only at the end of the step it falls in.
constexpr float kStep = 0.05f;

// Minimal stand-ins for the home and driving controllers: they keep what they
// were given, play the result's sound and clear the tag, as the real
// receivers do.
class HomeReceiver : public Component, public MainFreeCashReceiver {
 public:
  // One entry per result, so a test can tell no result from a refusal, and one payment from two.
  std::vector<bool> results;
  // The record, the sound and the cleared tag come before the first wait. The early request test
  // reads them as soon as the show call returns, so none of them may move below the co_await.
  Sequence FreeGoldRewardedOrNot(bool isrewarded) override {
    results.push_back(isrewarded);
    AudioController::Instance().PlaySFX(isrewarded ? "Achievement" : "Error");
    AdsManager::Instance().RewardedAdFor = "";
    co_await waitRealSeconds(2);
  }
};

class RunReceiver : public Component, public PlayFreeCashReceiver {
 public:
  std::vector<bool> results;
  void FreeGoldRewardedOrNot(bool isrewarded) override {
    results.push_back(isrewarded);
    AdsManager::Instance().RewardedAdFor = "";
  }
};

class AdsFixture : public ::testing::Test {
 protected:
  // Builds the network and the manager as a start of the application does.
  void start(ads::NetworkSettings settings = {}, std::optional<std::string> storedChoice = std::nullopt) {
    Engine& e = h.engine();
    // Written before the manager exists, because a choice changed later has no effect until the
    // next start. Without a value the stored preference is left as it is, not erased.
    if (storedChoice) e.prefs().setString("IsPrivacyPolicyAccepted", *storedChoice);
    // The network comes first so that the test's settings are in place before the manager can use
    // it.
    network = &ads::service(e, settings);
    manager = &e.createObject("AdsManager").addWith<AdsManager>([](AdsManager& a) { a.RewardedAdId = "unit-1"; });
  }
  void restart() {
    // Preferences outlive the restart, while objects of the old engine do not. The pointers are
    // cleared so that nothing uses them until start() sets them again.
    h.restart();
    network = nullptr;
    manager = nullptr;
  }
  void seconds(double s) { h.seconds(s, kStep); }
  // Runs until the first load has completed (initialisation and one load).
  void untilFirstLoadDone() { seconds(network->settings().initSeconds + network->settings().loadSeconds + 0.1); }

  Harness h;
  ads::AdsService* network = nullptr;
  AdsManager* manager = nullptr;
};

struct ConsentCase {
  // No value stands for a preference that was never written, which is not the same as an empty
  // string.
  std::optional<std::string> stored;
  std::string storedAfter;
  bool sameAppKey;
  ads::AdRequest::Extras extras;
};

TEST_F(AdsFixture, PrivacyChoiceShapesConfigurationAndEveryRequest) {
  // What a refusal adds to a request: npa asks for non-personalised ads, rdp for restricted data
  // processing.
  const ads::AdRequest::Extras refused{{"npa", "1"}, {"rdp", "1"}};
  // Only the exact "Yes" counts as consent; a missing choice is stored as "Yes", while "yes" stays
  // as it is and is treated as a refusal. The missing case has to come first: preferences survive
  // restart(), so after another row its value would still be there.
  const ConsentCase cases[] = {
      {std::nullopt, "Yes", true, {}},
      {"Yes", "Yes", true, {}},
      {"No", "No", false, refused},
      {"yes", "yes", false, refused},  // comparisons are exact
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<missing>"));
    restart();
    start({}, c.stored);
    EXPECT_EQ(h.engine().prefs().getString("IsPrivacyPolicyAccepted"), c.storedAfter);
    // The stored choice is settled as soon as the manager is created; the network's configuration
    // is read one frame later.
    h.frames(1);
    EXPECT_TRUE(network->raiseAdEventsOnMainThread());
    const auto& config = network->requestConfiguration();
    EXPECT_EQ(config.sameAppKeyEnabled, c.sameAppKey);
    EXPECT_EQ(config.maxAdContentRating, ads::MaxAdContentRating::MA);
    EXPECT_EQ(config.tagForChildDirectedTreatment, ads::ChildDirectedTreatment::False);
    EXPECT_TRUE(network->loadRequests().empty()) << "loads wait for initialisation";
    untilFirstLoadDone();
    // A second load, asked for by hand, so that the extras are checked on the manager's own first
    // request and on a later one.
    manager->LoadRewardedAd();
    ASSERT_EQ(network->loadRequests().size(), 2u);
    for (const auto& [unit, request] : network->loadRequests()) {
      EXPECT_EQ(unit, "unit-1");
      EXPECT_EQ(request.extras(), c.extras);
    }
  }
}

TEST_F(AdsFixture, ChangedChoiceAppliesOnlyFromTheNextStart) {
  start();
  untilFirstLoadDone();
  h.engine().prefs().setString("IsPrivacyPolicyAccepted", "No");
  manager->LoadRewardedAd();
  // The preference now says "No", but the manager still works with the choice it took at its
  // start.
  EXPECT_TRUE(network->loadRequests().back().second.extras().empty());
  restart();
  // No choice is passed, so the "No" that takes effect here is the one kept in the preferences
  // across the restart.
  start();
  untilFirstLoadDone();
  EXPECT_EQ(network->loadRequests().back().second.extra("npa"), "1");
  EXPECT_FALSE(network->requestConfiguration().sameAppKeyEnabled);
}

TEST_F(AdsFixture, ContentRatingMapsEachValueAndTheRestToUnspecified) {
  start();
  // The last row casts 9, which is none of the listed ratings, to reach the fallback.
  const std::pair<MaximumAdContentRatting, ads::MaxAdContentRating> table[] = {
      {MaximumAdContentRatting::G, ads::MaxAdContentRating::G},
      {MaximumAdContentRatting::PG, ads::MaxAdContentRating::PG},
      {MaximumAdContentRatting::T, ads::MaxAdContentRating::T},
      {MaximumAdContentRatting::MA, ads::MaxAdContentRating::MA},
      {MaximumAdContentRatting::Unspecified, ads::MaxAdContentRating::Unspecified},
      {static_cast<MaximumAdContentRatting>(9), ads::MaxAdContentRating::Unspecified},
  };
  for (auto [ours, theirs] : table) {
    manager->Macr = ours;
    EXPECT_EQ(manager->GetMaxAdContentRating(), theirs);
  }
}

// Times (scaled = real here) at which each new load request was made.
std::vector<double> loadTimes(Harness& h, ads::AdsService& network, size_t count, double limit) {
  std::vector<double> times;
  // Requests made before the call are not reported, so a test can make one by hand and then time
  // just the retry.
  size_t seen = network.loadRequests().size();
  // The limit is a point on the engine's clock, not a duration: a later caller has to add it to
  // the current time. It ends the loop when too few requests come.
  while (times.size() < count && h.engine().time().time < limit) {
    h.engine().advance(kStep);
    for (; seen < network.loadRequests().size(); ++seen) times.push_back(h.engine().time().time);
  }
  return times;
}

TEST_F(AdsFixture, FailedLoadsBackOffUpTo64SecondsAndASuccessResetsIt) {
  ads::NetworkSettings never;
  never.fill = ads::FillMode::Never;
  start(never);
  // Eight requests have seven waits between them, 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s besides
  // the loads, which fits well within 400.
  std::vector<double> t = loadTimes(h, *network, 8, 400);
  ASSERT_EQ(t.size(), 8u);
  const double loadSeconds = never.loadSeconds;
  // The wait doubles with each failure up to the cap, so the seventh is 64 and not 128. A failure
  // is known only once the load time has passed, hence the load time added to each gap.
  const double expectedBackOff[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i)
    EXPECT_NEAR(t[i + 1] - t[i], loadSeconds + expectedBackOff[i], 2 * kStep) << "retry " << i + 1;
  // The eighth request has only just been made and has not failed yet, so seven failures are
  // counted.
  EXPECT_EQ(manager->ReloadRewardedAdAttempts, 7);

  network->settings().fill = ads::FillMode::Always;
  // Long enough for a load and one full wait of 64 s.
  seconds(loadSeconds + 65);
  ASSERT_TRUE(manager->LoadedRewardedAd);
  EXPECT_EQ(manager->ReloadRewardedAdAttempts, 0);
  // A retry left over after the success would drop the ad just loaded, since a load starts by
  // letting go of the held one.
  EXPECT_FALSE(manager->isCallPending("LoadRewardedAd"));

  network->settings().fill = ads::FillMode::Never;
  double called = h.engine().time().time;
  manager->LoadRewardedAd();
  EXPECT_FALSE(manager->LoadedRewardedAd) << "the held ad is dropped before a load";
  std::vector<double> again = loadTimes(h, *network, 1, called + 10);
  ASSERT_EQ(again.size(), 1u);
  // The next retry comes 2 s after the failure, not 64: the success has set the waits back to
  // their beginning.
  EXPECT_NEAR(again[0] - called, loadSeconds + 2, 2 * kStep);
  EXPECT_EQ(manager->ReloadRewardedAdAttempts, 1);
}

TEST_F(AdsFixture, SeededRandomFillIsRepeatable) {
  auto outcomes = [&] {
    // A new engine and network with the same seed, so both runs draw from the start of the same
    // sequence.
    restart();
    ads::NetworkSettings random;
    random.fill = ads::FillMode::Random;
    random.fillRate = 0.5;
    random.seed = 42;
    random.loadSeconds = 0.1;
    start(random);
    std::vector<bool> filled;
    seconds(0.6);
    for (int i = 0; i < 12; ++i) {
      // A failed round leaves a retry pending. Cancelling it keeps the rounds to one request each,
      // so the draws stay in step with the rounds.
      manager->cancelCall("LoadRewardedAd");
      manager->LoadRewardedAd();
      // Longer than the 0.1 s load and shorter than the first wait of 2 s, so the held ad, or its
      // absence, is the outcome of this round's request.
      seconds(0.2);
      filled.push_back(bool(manager->LoadedRewardedAd));
    }
    return filled;
  };
  std::vector<bool> first = outcomes();
  EXPECT_EQ(first, outcomes());
  // Both outcomes must occur, as a network that did nothing but fill or fail would be repeatable
  // too.
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(AdsFixture, EarlyRequestFailsAtOnceWithTheErrorSoundAndStartsALoad) {
  start();
  content::addAudioController(h.engine());
  AudioController& audio = AudioController::Instance();
  auto& home = h.engine().createObject("Home").add<HomeReceiver>();
  h.frames(1);
  manager->RewardedAdFor = "MainFreeCash";
  size_t loadsBefore = network->loadRequests().size();
  // No ad is held this early. The manager reports a failure at once instead of waiting for one,
  // and asks for a load itself.
  manager->ShowRewardedVideoAd();
  EXPECT_EQ(home.results, std::vector<bool>{false}) << "the result comes at once";
  EXPECT_EQ(audio.SFX_AudioSource->clip, audio.ErrorClip);
  EXPECT_TRUE(audio.SFX_AudioSource->isPlaying());
  EXPECT_EQ(manager->RewardedAdFor, "");
  EXPECT_EQ(network->loadRequests().size(), loadsBefore + 1);
  EXPECT_FALSE(network->videoShowing());
}

TEST_F(AdsFixture, WatchedVideoPaysOnceAndTheClosedVideoLoadsTheNext) {
  start();
  auto& run = h.engine().createObject("Run").add<RunReceiver>();
  untilFirstLoadDone();
  ASSERT_TRUE(manager->LoadedRewardedAd);
  // This handle keeps the first ad within reach after the manager has replaced it, so its
  // destruction can be checked below.
  ads::RewardedAdHandle first = manager->LoadedRewardedAd;
  manager->RewardedAdFor = "PlayFreeCash";
  manager->ShowRewardedVideoAd();
  EXPECT_TRUE(network->videoShowing());
  seconds(network->settings().videoSeconds - 1);
  EXPECT_TRUE(run.results.empty()) << "no reward before the end";
  EXPECT_FALSE(network->closeOffered());
  // One second was left, so this ends 0.1 s past the end of the video; the reward comes then,
  // before the video is closed.
  seconds(1.1);
  EXPECT_EQ(run.results, std::vector<bool>{true});
  EXPECT_TRUE(network->closeOffered());
  size_t loadsBefore = network->loadRequests().size();
  network->closeVideo();
  h.frames(1);
  EXPECT_EQ(network->loadRequests().size(), loadsBefore + 1) << "closing loads the next ad";
  seconds(network->settings().loadSeconds + 0.1);
  ASSERT_TRUE(manager->LoadedRewardedAd);
  EXPECT_NE(manager->LoadedRewardedAd, first);
  EXPECT_TRUE(first->destroyed());
  // Neither closing the video nor loading the next ad pays a second time.
  EXPECT_EQ(run.results.size(), 1u);
}

TEST_F(AdsFixture, VideoClosedEarlyPaysNothingAndKeepsTheTag) {
  for (bool byKey : {false, true}) {  // the SKIP button, or its Escape key
    SCOPED_TRACE(byKey ? "Escape" : "SKIP");
    restart();
    start();
    auto& home = h.engine().createObject("Home").add<HomeReceiver>();
    untilFirstLoadDone();
    manager->RewardedAdFor = "MainFreeCash";
    manager->ShowRewardedVideoAd();
    seconds(2);
    if (byKey) {
      h.engine().input().setKey("Escape", true);
      // The key is read in a frame, so the video closes during this one; the button below acts
      // within its call.
      h.frames(1);
      h.engine().input().setKey("Escape", false);
      EXPECT_FALSE(network->videoShowing());
    } else {
      ASSERT_TRUE(UiSystem::of(h.engine()).clickButton("SponsoredVideo/Panel/SkipButton").ok);
    }
    // Runs past the moment the full video would have paid and past the next load, so a late reward
    // would show up here.
    seconds(network->settings().videoSeconds + network->settings().loadSeconds + 0.5);
    EXPECT_TRUE(home.results.empty());
    // The receiver clears the tag, and it was not called.
    EXPECT_EQ(manager->RewardedAdFor, "MainFreeCash");
    EXPECT_TRUE(manager->LoadedRewardedAd) << "the next ad is loaded";
  }
}

Text& overlayText(Harness& h, const std::string& name) {
  SceneObject* o = h.find("SponsoredVideo/Panel/" + name);
  // Throws so that a missing element fails the test with its name instead of a null access.
  if (!o || !o->get<Text>()) throw std::runtime_error("no overlay text " + name);
  return *o->get<Text>();
}

TEST_F(AdsFixture, OverlayCountsDownThenOffersCloseAndDrawsOnTop) {
  start();
  UiSystem& ui = UiSystem::of(h.engine());
  h.engine().registerScene("Other", [](Engine& e) { createCanvas(e, "Hud", 5); });
  untilFirstLoadDone();
  manager->ShowRewardedVideoAd();
  h.frames(1);
  ASSERT_NE(h.find("SponsoredVideo"), nullptr);
  EXPECT_EQ(overlayText(h, "Title").text, "SPONSORED VIDEO");
  // The countdown rounds up: a frame into the video slightly less than 5 s remain, and it still
  // reads 5.
  EXPECT_EQ(overlayText(h, "Countdown").text, "REWARD IN 5");
  EXPECT_FALSE(ui.clickButton("SponsoredVideo/Panel/CloseButton").ok) << "no close before the end";
  h.engine().loadSceneNow("Other");  // the video stays on screen across a scene change
  seconds(3);
  EXPECT_EQ(overlayText(h, "Countdown").text, "REWARD IN 2");
  // 3 of the 5 seconds have passed, 3 / 5 = 0.6; the tolerance of 0.02 is 0.1 s of video.
  EXPECT_NEAR(h.find("SponsoredVideo/Panel/Progress/Fill")->get<Image>()->fillAmount, 0.6f, 0.02f);
  auto items = ui.drawList();
  ASSERT_FALSE(items.empty());
  // The list is in drawing order, so its last item lies on top of the others.
  EXPECT_EQ(items.back().sortingOrder, ads::AdsService::kOverlaySortingOrder);
  seconds(2.1);
  EXPECT_EQ(overlayText(h, "Countdown").text, "REWARD EARNED");
  EXPECT_FALSE(h.find("SponsoredVideo/Panel/SkipButton")->activeSelf());
  ASSERT_TRUE(ui.clickButton("SponsoredVideo/Panel/CloseButton").ok);
  EXPECT_FALSE(network->videoShowing());
  // The video counts as closed at once, but its objects are gone only after a frame.
  h.frames(1);
  EXPECT_EQ(h.find("SponsoredVideo"), nullptr);
}

// The video covers the whole game: its keys and controller too, not only the
// pointer. Once it is closed the game has them back.
TEST_F(AdsFixture, VideoTakesTheKeysAndTheControllerUntilItCloses) {
  start();
  Engine& e = h.engine();
  UiSystem::of(e).setScreenSize({1280, 720});
  std::vector<std::string> clicked;
  SceneObject& screen = createCanvas(e, "Screen");
  for (const char* key : {"Return", "Escape", "H"}) {
    SceneObject& o = createElement(e, std::string("Button") + key, screen);
    o.add<Image>();
    // Holds the vector by reference and the key by value, as the loop variable is gone by the time
    // the button is clicked.
    o.add<Button>().onClick.add([&clicked, key] { clicked.push_back(key); });
    o.addWith<KeyShortcut>([key](KeyShortcut& k) { k.key = key; });
  }
  Input& in = e.input();
  // Holds the keys together for one frame and releases them for another, so that the next press is
  // a new one.
  auto press = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys) in.setKey(key, true);
    h.frames(1);
    for (const char* key : keys) in.setKey(key, false);
    h.frames(1);
  };
  untilFirstLoadDone();
  manager->ShowRewardedVideoAd();
  h.frames(1);
  ASSERT_TRUE(network->videoShowing());
  press({"Return", "H"});  // Escape is the video's own key
  // W and the gamepad stay set through the video, to show below that the game gets them back
  // without a new press.
  in.setKey("W", true);
  in.setGamepad(GamepadState{true, 1, 0, -1});
  h.frames(1);
  // The message is built only when the check fails, when the list has an entry, so front() is not
  // called on an empty one.
  EXPECT_TRUE(clicked.empty()) << "a shortcut beneath the video was clicked: " << clicked.front();
  EXPECT_FALSE(in.keyHeld("W"));
  EXPECT_EQ(in.gamepad().gas, 0);
  EXPECT_EQ(in.gamepad().steer, 0);
  // The controls read as idle, but the controller does not appear to be unplugged.
  EXPECT_TRUE(in.gamepad().connected);

  seconds(network->settings().videoSeconds + 0.1);
  ASSERT_TRUE(network->closeOffered());
  in.setKey("Escape", true);  // the video's own key: it closes
  h.frames(1);
  in.setKey("Escape", false);
  EXPECT_FALSE(network->videoShowing());
  EXPECT_TRUE(clicked.empty()) << "the key that closed the video reached the game too";
  // Input stays withheld for the rest of the closing frame, or the Escape that closed the video
  // would click its shortcut too; the game has it back in this one.
  h.frames(1);
  EXPECT_TRUE(in.keyHeld("W")) << "a key held through the video reads held again";
  // W was down all along, so its return must not look like a new press.
  EXPECT_FALSE(in.keyPressed("W"));
  EXPECT_EQ(in.gamepad().gas, 1);
  press({"Return", "Escape", "H"});
  // One click per key: the shortcuts do work, so their silence before was due to the video.
  EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(AdsFixture, FailedShowReloadsAndGivesNoResult) {
  ads::NetworkSettings failing;
  failing.failShows = true;
  start(failing);
  auto& run = h.engine().createObject("Run").add<RunReceiver>();
  untilFirstLoadDone();
  ads::RewardedAdHandle first = manager->LoadedRewardedAd;
  ASSERT_TRUE(first);
  manager->RewardedAdFor = "PlayFreeCash";
  manager->ShowRewardedVideoAd();
  seconds(network->settings().loadSeconds + 0.2);
  // Unlike a request with no ad loaded, which reports false, a show that fails tells the receiver
  // nothing.
  EXPECT_TRUE(run.results.empty());
  EXPECT_FALSE(network->videoShowing());
  ASSERT_TRUE(manager->LoadedRewardedAd);
  EXPECT_NE(manager->LoadedRewardedAd, first);
  // The ad that failed to show is used up and is not offered again.
  EXPECT_TRUE(first->destroyed());
}

struct RoutingCase {
  std::string tag;
  bool homePresent, runPresent;
  // The results expected from each receiver; for one that is absent the list is not looked at.
  std::vector<bool> home, run;
};

TEST_F(AdsFixture, ResultsGoToTheTaggedReceiverOrAreDropped) {
  const RoutingCase cases[] = {
      {"MainFreeCash", true, true, {true}, {}},
      {"PlayFreeCash", true, true, {}, {true}},
      {"None", true, true, {}, {}},  // never set by a caller
      {"", true, true, {}, {}},
      {"mainfreecash", true, true, {}, {}},
      {"MainFreeCash", false, true, {}, {}},  // the home screen is not loaded
      {"PlayFreeCash", true, false, {}, {}},  // the run has ended
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag + (c.homePresent ? " home" : "") + (c.runPresent ? " run" : ""));
    restart();
    start();
    HomeReceiver* home = c.homePresent ? &h.engine().createObject("Home").add<HomeReceiver>() : nullptr;
    RunReceiver* run = c.runPresent ? &h.engine().createObject("Run").add<RunReceiver>() : nullptr;
    untilFirstLoadDone();
    manager->RewardedAdFor = c.tag;
    manager->ShowRewardedVideoAd();
    // The video plays whatever the tag says and whoever is there: the receiver is looked for only
    // when the result arrives.
    ASSERT_TRUE(network->videoShowing());
    seconds(network->settings().videoSeconds + 0.1);
    if (home) {
      EXPECT_EQ(home->results, c.home);
    }
    // With the home receiver absent, a "MainFreeCash" result must not land here instead.
    if (run) {
      EXPECT_EQ(run->results, c.run);
    }
  }
}

TEST_F(AdsFixture, InactiveReceiverIsNotFound) {
  start();
  auto& home = h.engine().createObject("Home").add<HomeReceiver>();
  home.object().setActive(false);
  h.frames(1);
  manager->RewardedAdFor = "MainFreeCash";
  // Hands the result to the manager directly, as no video is needed to see that the search passes
  // over an inactive object.
  manager->RewardedVideoAdResult(true);
  EXPECT_TRUE(home.results.empty());
}

TEST_F(AdsFixture, FallbackInstanceHasNoUnitAndItsLoadsFail) {
  network = &ads::service(h.engine(), {});
  // No manager was created, so this call makes one, without an ad unit; the next call returns the
  // same one.
  AdsManager& fallback = AdsManager::Instance();
  EXPECT_EQ(fallback.object().name(), "AdsManager");
  EXPECT_TRUE(fallback.RewardedAdId.empty());
  EXPECT_EQ(&AdsManager::Instance(), &fallback);
  // Time for one failed load but not for two: the retry starts 2 s after the first failure, which
  // itself comes later than 0, so the count stands at 1.
  seconds(2);
  EXPECT_FALSE(fallback.LoadedRewardedAd);
  EXPECT_EQ(fallback.ReloadRewardedAdAttempts, 1);
}

}  // namespace
