#pragma once
// The ads service: request configuration, initialisation and rewarded ads.
//
// No ad network is reachable from this build, so the service is a simulated
// network that behaves like a real one: initialisation and loads complete
// after a short real-time delay, loads are filled or not by a fill setting,
// and showing an ad plays a sponsored "video" (a full-screen countdown) that
// pays its reward when it runs to the end. Every callback and ad event is
// queued and delivered on the main thread at the start of a frame, never
// from inside the call that caused it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace ov {
class Text;
class Image;
}  // namespace ov

namespace ov::ads {

enum class MaxAdContentRating { G, PG, T, MA, Unspecified };
enum class ChildDirectedTreatment { Unspecified, False, True };

struct RequestConfiguration {
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  bool sameAppKeyEnabled = false;
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
};

// An ad request. Extras are kept in the order they were added.
class AdRequest {
 public:
  using Extras = std::vector<std::pair<std::string, std::string>>;
  class Builder {
   public:
    Builder& addExtra(std::string key, std::string value) {
      extras_.emplace_back(std::move(key), std::move(value));
      return *this;
    }
    AdRequest build() const { return AdRequest(extras_); }

   private:
    Extras extras_;
  };
  AdRequest() = default;
  const Extras& extras() const { return extras_; }
  // The value of an extra, or nothing when the request does not carry it.
  std::optional<std::string> extra(const std::string& key) const;

 private:
  explicit AdRequest(Extras extras) : extras_(std::move(extras)) {}
  Extras extras_;
};

struct AdError {
  int code = 0;
  std::string message;
};

// Error codes the simulated network reports.
constexpr int kErrorNoFill = 3;
constexpr int kErrorNotInitialised = 1;
constexpr int kErrorAdAlreadyUsed = 10;
constexpr int kErrorAdNotReady = 11;
constexpr int kErrorAnotherAdShowing = 12;
constexpr int kErrorShowFailed = 13;

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

// What an impression earned, reported by the paid event.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

enum class InitialisationState { NotReady, Ready };
struct InitialisationStatus {
  InitialisationState state = InitialisationState::NotReady;
};

class AdsService;

// A loaded rewarded ad. Its event handlers are set by whoever holds it; they
// run on the main thread between frames.
class RewardedAd {
 public:
  RewardedAd(AdsService& service, std::string unitId, AdRequest request);
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& unitId() const { return unitId_; }
  const AdRequest& request() const { return request_; }

  // True while the ad is loaded, not destroyed and not shown yet.
  bool canShowAd() const;
  // Opens the sponsored video; `onUserEarnedReward` runs when it is watched to
  // the end. A show that cannot happen raises the failed-to-show event.
  void show(std::function<void(const Reward&)> onUserEarnedReward);
  // Releases the ad: it can no longer be shown and raises no more events.
  void destroy();
  bool destroyed() const { return destroyed_; }
  bool shown() const { return shown_; }

  std::function<void(const AdValue&)> onAdPaid;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;

 private:
  friend class AdsService;
  AdsService* service_;
  std::string unitId_;
  AdRequest request_;
  bool destroyed_ = false;
  bool shown_ = false;
};

using RewardedAdHandle = std::shared_ptr<RewardedAd>;
using LoadCallback = std::function<void(RewardedAdHandle ad, std::optional<AdError> error)>;

// How the simulated network fills load requests.
enum class FillMode { Always, Never, Random };

struct NetworkSettings {
  FillMode fill = FillMode::Always;
  double fillRate = 0.8;       // chance of a fill in Random mode
  uint32_t seed = 1;           // Random mode draws from this seed mixed with the run's
  double initSeconds = 0.5;    // real time until initialisation completes
  double loadSeconds = 1.0;    // real time until a load completes
  double videoSeconds = 5.0;   // real length of the sponsored video
  int64_t paidValueMicros = 1500;
  bool failShows = false;      // every show raises the failed-to-show event
};

// Reads "always", "never" or "random"; anything else is an error naming it.
FillMode parseFillMode(const std::string& word);

// The sponsored video currently on screen, as the overlay shows it.
struct ShowingVideo {
  RewardedAdHandle ad;
  double startedAt = 0;      // real clock
  bool rewardPaid = false;
  std::function<void(const Reward&)> onReward;
};

class AdsService : public EngineSystem {
 public:
  AdsService(Engine& engine, NetworkSettings settings = {});
  ~AdsService() override;

  // --- What the game uses ----------------------------------------------
  // This network always raises its events on the main thread between
  // frames; the switch is kept so that the game's request can be checked.
  void setRaiseAdEventsOnMainThread(bool onMainThread) { raiseOnMainThread_ = onMainThread; }
  void setRequestConfiguration(const RequestConfiguration& configuration) { configuration_ = configuration; }
  void initialize(std::function<void(const InitialisationStatus&)> onComplete);
  void loadRewardedAd(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);

  // --- State, for the overlay and for tests ------------------------------
  bool raiseAdEventsOnMainThread() const { return raiseOnMainThread_; }
  const RequestConfiguration& requestConfiguration() const { return configuration_; }
  bool initialised() const { return initialised_; }
  NetworkSettings& settings() { return settings_; }
  // Every load asked for, in order: unit identifier and request.
  const std::vector<std::pair<std::string, AdRequest>>& loadRequests() const { return loadRequests_; }
  bool videoShowing() const { return showing_.has_value(); }
  // Real seconds until the showing video pays its reward (0 once it has).
  double videoSecondsLeft() const;
  // The close button is offered once the reward is paid.
  bool closeOffered() const { return showing_ && showing_->rewardPaid; }

  // --- The player's actions on the sponsored video ---------------------
  // Closes the video now; before the end this pays nothing.
  void closeVideo();
  void clickVideo();

  // The sponsored video on screen: a canvas of this name (kept across scene
  // loads) with "Panel", "Title", "Progress/Fill", "Countdown", "SkipButton"
  // (closes early, no reward) and "CloseButton" (offered once the reward is
  // paid). The interface renderer draws it above everything else.
  static constexpr const char* kOverlayName = "SponsoredVideo";
  static constexpr int kOverlaySortingOrder = 30000;
  SceneObject* overlayObject() const { return overlay_.root.get(); }

  void beginFrame() override;

 private:
  friend class RewardedAd;
  struct Pending {
    double due;
    std::function<void()> run;
  };
  void post(double delaySeconds, std::function<void()> run);
  void postAdEvent(const RewardedAdHandle& ad, std::function<void(RewardedAd&)> raise);
  bool drawFill();
  void startShow(RewardedAd& ad, std::function<void(const Reward&)> onReward);
  void updateShowingVideo();
  RewardedAdHandle handleOf(RewardedAd& ad) const;
  double now() const;

  Engine& engine_;
  NetworkSettings settings_;
  std::mt19937 random_;
  RequestConfiguration configuration_;
  bool raiseOnMainThread_ = false;
  bool initialising_ = false;
  bool initialised_ = false;
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<RewardedAd>> loaded_;
  std::vector<std::pair<std::string, AdRequest>> loadRequests_;
  std::optional<ShowingVideo> showing_;
  struct Overlay {
    Ref<SceneObject> root;
    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<SceneObject> skipButton;
    Ref<SceneObject> closeButton;
  };
  void openOverlay();
  void updateOverlay();
  void closeOverlay();
  Overlay overlay_;
};

// The engine's ads service, created with `settings` when there is none yet.
AdsService& service(Engine& engine, const NetworkSettings& settings = {});

}  // namespace ov::ads
