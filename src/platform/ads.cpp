#include "platform/ads.h"

#include <algorithm>
#include <stdexcept>

namespace ov::ads {

std::optional<std::string> AdRequest::extra(const std::string& key) const {
  for (const auto& [k, v] : extras_)
    if (k == key) return v;
  return std::nullopt;
}

FillMode parseFillMode(const std::string& word) {
  if (word == "always") return FillMode::Always;
  if (word == "never") return FillMode::Never;
  if (word == "random") return FillMode::Random;
  throw std::invalid_argument("unknown ad fill mode '" + word + "' (expected always, never or random)");
}

// --- RewardedAd ------------------------------------------------------------------

RewardedAd::RewardedAd(AdsService& service, std::string unitId, AdRequest request)
    : service_(&service), unitId_(std::move(unitId)), request_(std::move(request)) {}

bool RewardedAd::canShowAd() const { return !destroyed_ && !shown_; }

void RewardedAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
  service_->startShow(*this, std::move(onUserEarnedReward));
}

void RewardedAd::destroy() { destroyed_ = true; }

// --- AdsService --------------------------------------------------------------------

AdsService::AdsService(Engine& engine, NetworkSettings settings)
    : engine_(engine), settings_(settings), random_(settings.seed) {}

AdsService::~AdsService() = default;

double AdsService::now() const { return engine_.time().unscaledTime; }

void AdsService::post(double delaySeconds, std::function<void()> run) {
  pending_.push_back({now() + delaySeconds, std::move(run)});
}

// Ad events are raised only while the ad is still held (not destroyed).
void AdsService::postAdEvent(const RewardedAdHandle& ad, std::function<void(RewardedAd&)> raise) {
  post(0, [ad, raise = std::move(raise)] {
    if (!ad->destroyed()) raise(*ad);
  });
}

void AdsService::initialize(std::function<void(const InitialisationStatus&)> onComplete) {
  if (initialised_) {
    post(0, [onComplete] { if (onComplete) onComplete({InitialisationState::Ready}); });
    return;
  }
  initialising_ = true;
  post(settings_.initSeconds, [this, onComplete] {
    initialised_ = true;
    initialising_ = false;
    engine_.log().info("ads: initialised");
    if (onComplete) onComplete({InitialisationState::Ready});
  });
}

bool AdsService::drawFill() {
  switch (settings_.fill) {
    case FillMode::Always: return true;
    case FillMode::Never: return false;
    case FillMode::Random: return std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
  }
  return false;
}

void AdsService::loadRewardedAd(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) {
  loadRequests_.emplace_back(unitId, request);
  post(settings_.loadSeconds, [this, unitId, request, onLoaded] {
    if (!onLoaded) return;
    if (!initialised_) return onLoaded(nullptr, AdError{kErrorNotInitialised, "the ads service is not initialised"});
    if (unitId.empty()) return onLoaded(nullptr, AdError{kErrorNoFill, "no ad unit identifier"});
    if (!drawFill()) return onLoaded(nullptr, AdError{kErrorNoFill, "no fill"});
    auto ad = std::make_shared<RewardedAd>(*this, unitId, request);
    loaded_.push_back(ad);
    onLoaded(ad, std::nullopt);
  });
}

RewardedAdHandle AdsService::handleOf(RewardedAd& ad) const {
  for (auto& weak : loaded_)
    if (auto held = weak.lock(); held.get() == &ad) return held;
  return nullptr;
}

void AdsService::startShow(RewardedAd& ad, std::function<void(const Reward&)> onReward) {
  RewardedAdHandle handle = handleOf(ad);
  if (!handle) return;  // not an ad of this network or no longer held by anyone
  auto fail = [&](int code, const char* message) {
    postAdEvent(handle, [code, message](RewardedAd& a) {
      if (a.onAdFullScreenContentFailed) a.onAdFullScreenContentFailed(AdError{code, message});
    });
  };
  if (ad.destroyed()) return;
  if (ad.shown()) return fail(kErrorAdAlreadyUsed, "the ad has already been shown");
  if (showing_) return fail(kErrorAnotherAdShowing, "another ad is showing");
  if (settings_.failShows) return fail(kErrorShowFailed, "the video could not be shown");
  ad.shown_ = true;
  showing_ = ShowingVideo{handle, now(), false, std::move(onReward)};
  if (overlay_) overlay_->opened();
  engine_.log().info("ads: sponsored video opened");
  int64_t micros = settings_.paidValueMicros;
  postAdEvent(handle, [](RewardedAd& a) { if (a.onAdFullScreenContentOpened) a.onAdFullScreenContentOpened(); });
  postAdEvent(handle, [](RewardedAd& a) { if (a.onAdImpressionRecorded) a.onAdImpressionRecorded(); });
  postAdEvent(handle, [micros](RewardedAd& a) { if (a.onAdPaid) a.onAdPaid(AdValue{micros, "USD"}); });
}

double AdsService::videoSecondsLeft() const {
  if (!showing_) return 0;
  return std::max(0.0, showing_->startedAt + settings_.videoSeconds - now());
}

void AdsService::updateShowingVideo() {
  if (!showing_) return;
  if (!showing_->rewardPaid && videoSecondsLeft() <= 0) {
    showing_->rewardPaid = true;
    engine_.log().info("ads: sponsored video watched to the end, reward earned");
    auto onReward = showing_->onReward;
    if (onReward) post(0, [onReward] { onReward(Reward{}); });
  }
  if (overlay_) overlay_->update(videoSecondsLeft(), closeOffered());
}

void AdsService::closeVideo() {
  if (!showing_) return;
  RewardedAdHandle ad = showing_->ad;
  engine_.log().info(showing_->rewardPaid ? "ads: sponsored video closed"
                                          : "ads: sponsored video closed early, no reward");
  showing_.reset();
  if (overlay_) overlay_->closed();
  postAdEvent(ad, [](RewardedAd& a) { if (a.onAdFullScreenContentClosed) a.onAdFullScreenContentClosed(); });
}

void AdsService::clickVideo() {
  if (!showing_) return;
  postAdEvent(showing_->ad, [](RewardedAd& a) { if (a.onAdClicked) a.onAdClicked(); });
}

// Delivers everything that is due, in the order it was posted. Work posted
// while delivering waits for the next frame, so no callback ever runs inside
// the call that caused it.
void AdsService::beginFrame() {
  updateShowingVideo();
  std::vector<Pending> due;
  double t = now() + 1e-9;
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due > t; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) engine_.guard(nullptr, "ads event", p.run);
  loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(), [](auto& w) { return w.expired(); }), loaded_.end());
}

AdsService& service(Engine& engine, const NetworkSettings& settings) {
  if (auto* existing = engine.system<AdsService>()) return *existing;
  return engine.addSystem<AdsService>(engine, settings);
}

}  // namespace ov::ads
