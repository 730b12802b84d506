/*
 * Simulates a rewarded-ad network on top of one queue of timed callbacks. Initialising, loading
 * and ad events all post work to that queue, and beginFrame runs what is due. A load makes an ad
 * that its callback receives; showing it fills showing_, which drives the countdown, the reward
 * and the overlay until closeVideo clears it. The service holds only weak references to loaded
 * ads, so an ad lives as long as its holder, its video or a queued event keeps it.
 */
#include "platform/ads.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/ui.h"

namespace ov::ads {

std::optional<std::string> AdRequest::extra(const std::string& key) const {
  // The builder does not merge repeated keys, so the first value added under a key wins.
  for (const auto& [k, v] : extras_)
    if (k == key) return v;
  return std::nullopt;
}

FillMode parseFillMode(const std::string& word) {
  // The match is exact, so "Always" with a capital throws as well.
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
    : engine_(engine), settings_(settings), random_(settings.seed ^ engine.random().nextSeed()) {}

AdsService::~AdsService() = default;

double AdsService::now() const { return engine_.time().unscaledTime; }

// Due times use the unscaled clock. A delay of 0 still goes through the queue and runs in a
// beginFrame, not here.
void AdsService::post(double delaySeconds, std::function<void()> run) {
  pending_.push_back({now() + delaySeconds, std::move(run)});
}

// Ad events are raised only while the ad is still held (not destroyed).
void AdsService::postAdEvent(const RewardedAdHandle& ad, std::function<void(RewardedAd&)> raise) {
  // The captured handle keeps the ad alive until delivery. The destroyed check runs then, not at
  // posting, so a destroy in between silences events already queued.
  post(0, [ad, raise = std::move(raise)] {
    if (!ad->destroyed()) raise(*ad);
  });
}

void AdsService::initialize(std::function<void(const InitialisationStatus&)> onComplete) {
  // A repeated call after completion answers through the queue without the start-up delay.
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
    // The draw lies between 0 and 1, so a rate of 0.8 fills about four loads in five and a rate of
    // 0 fills none.
    case FillMode::Random: return std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
  }
  return false;
}

void AdsService::loadRewardedAd(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) {
  loadRequests_.emplace_back(unitId, request);
  post(settings_.loadSeconds, [this, unitId, request, onLoaded] {
    if (!onLoaded) return;
    // Readiness is judged when the load completes, not when it is asked for. With the default
    // delays, a load requested right after initialize succeeds: the service is ready at 0.5 s and
    // the load ends at 1.0 s.
    if (!initialised_) return onLoaded(nullptr, AdError{kErrorNotInitialised, "the ads service is not initialised"});
    if (unitId.empty()) return onLoaded(nullptr, AdError{kErrorNoFill, "no ad unit identifier"});
    if (!drawFill()) return onLoaded(nullptr, AdError{kErrorNoFill, "no fill"});
    auto ad = std::make_shared<RewardedAd>(*this, unitId, request);
    // Only a weak reference is kept, so the ad is gone after the callback unless the callback
    // stores the handle.
    loaded_.push_back(ad);
    onLoaded(ad, std::nullopt);
  });
}

// show gives the service a plain reference, but queued events and the running video need shared
// ownership, so the owning handle is found again by address.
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
  // No failure event is posted here, as postAdEvent would drop it for a destroyed ad.
  if (ad.destroyed()) return;
  // Checked before showing_, so a second show of the ad now playing reports "already shown" and
  // not "another ad". A refused show leaves shown_ as it was, so an ad refused because of another
  // video can be tried again later.
  if (ad.shown()) return fail(kErrorAdAlreadyUsed, "the ad has already been shown");
  if (showing_) return fail(kErrorAnotherAdShowing, "another ad is showing");
  if (settings_.failShows) return fail(kErrorShowFailed, "the video could not be shown");
  ad.shown_ = true;
  // Must be set before openOverlay, whose closing updateOverlay does nothing without a showing
  // video. The handle in it keeps the ad alive even if the game lets go.
  showing_ = ShowingVideo{handle, now(), false, std::move(onReward)};
  openOverlay();
  engine_.log().info("ads: sponsored video opened");
  int64_t micros = settings_.paidValueMicros;
  postAdEvent(handle, [](RewardedAd& a) { if (a.onAdFullScreenContentOpened) a.onAdFullScreenContentOpened(); });
  postAdEvent(handle, [](RewardedAd& a) { if (a.onAdImpressionRecorded) a.onAdImpressionRecorded(); });
  postAdEvent(handle, [micros](RewardedAd& a) { if (a.onAdPaid) a.onAdPaid(AdValue{micros, "USD"}); });
}

double AdsService::videoSecondsLeft() const {
  if (!showing_) return 0;
  // A 5 s video started at 10 has 3 s left at 12; at 16 the result is held at 0 instead of -1.
  return std::max(0.0, showing_->startedAt + settings_.videoSeconds - now());
}

void AdsService::updateShowingVideo() {
  if (!showing_) return;
  if (!showing_->rewardPaid && videoSecondsLeft() <= 0) {
    // The flag makes the reward pay once, though this runs every frame. The callback is copied
    // because closeVideo may clear showing_ before delivery, and it is posted directly, so
    // destroying the ad does not cancel an earned reward.
    showing_->rewardPaid = true;
    engine_.log().info("ads: sponsored video watched to the end, reward earned");
    auto onReward = showing_->onReward;
    if (onReward) post(0, [onReward] { onReward(Reward{}); });
  }
  updateOverlay();
}

void AdsService::closeVideo() {
  if (!showing_) return;
  // The handle is copied out, and the log line reads rewardPaid, before reset discards both.
  RewardedAdHandle ad = showing_->ad;
  engine_.log().info(showing_->rewardPaid ? "ads: sponsored video closed"
                                          : "ads: sponsored video closed early, no reward");
  showing_.reset();
  closeOverlay();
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
  // Escape (a controller's back button too) does what the button on screen
  // offers: skip the video, or close it once the reward is earned.
  if (showing_ && engine_.input().takenKeyPressed("Escape")) closeVideo();
  // Runs before the queue is emptied, so a reward earned now is delivered in this same frame.
  updateShowingVideo();
  std::vector<Pending> due;
  double t = now() + 1e-9;
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due > t; });
  // Due entries are moved out before any runs, because a callback may post and so change pending_
  // during the loop.
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) engine_.guard(nullptr, "ads event", p.run);
  loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(), [](auto& w) { return w.expired(); }), loaded_.end());
}

// --- The sponsored-video overlay ---------------------------------------------
// Interface objects on a canvas of their own above the game, so the window's
// interface renderer draws it and the pointer cannot reach what is beneath;
// it takes the keys too, so no shortcut or pedal of the game works under it.

namespace {

SceneObject& addElement(Engine& engine, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size) {
  SceneObject& o = createElement(engine, name, parent);
  auto* rect = o.get<RectTransform>();
  rect->setAnchor(anchor);
  rect->sizeDelta = size;
  return o;
}

Text& addText(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
              Vec2 anchor, Vec2 size) {
  Text& t = addElement(engine, parent, name, anchor, size).add<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = TextAnchor::MiddleCenter;
  t.bold = true;
  return t;
}

SceneObject& addButton(Engine& engine, SceneObject& parent, const std::string& name, const std::string& label,
                       Vec2 anchor, std::function<void()> onClick) {
  const Vec2 size{400, 100};
  SceneObject& o = addElement(engine, parent, name, anchor, size);
  Image& back = o.add<Image>();
  back.sprite = SpriteKind::Rounded;
  back.color = Color{0.96f, 0.74f, 0.18f, 1};
  o.add<Button>().onClick.add(std::move(onClick));
  Text& text = addText(engine, o, "Text", label, 44, {0.5f, 0.5f}, size);
  text.color = Color{0.08f, 0.08f, 0.08f, 1};
  return o;
}

}  // namespace

void AdsService::openOverlay() {
  // Clears any earlier overlay first. This also gives the keys back, so takeKeys has to come after
  // it.
  closeOverlay();
  SceneObject& root = createCanvas(engine_, kOverlayName, kOverlaySortingOrder);
  root.keepAcrossScenes();
  SceneObject& panel = createElement(engine_, "Panel", root);
  panel.get<RectTransform>()->stretchToParent();
  panel.add<Image>().color = Color{0.04f, 0.05f, 0.08f, 1};  // opaque: it is a full-screen video
  addText(engine_, panel, "Title", "SPONSORED VIDEO", 72, {0.5f, 0.72f}, {1400, 120});
  SceneObject& track = addElement(engine_, panel, "Progress", {0.5f, 0.5f}, {1200, 28});
  track.add<Image>().color = Color{1, 1, 1, 0.15f};
  SceneObject& fill = createElement(engine_, "Fill", track);
  fill.get<RectTransform>()->stretchToParent();
  Image& progress = fill.add<Image>();
  progress.type = ImageType::Filled;
  progress.fillMethod = FillMethod::Horizontal;
  progress.fillAmount = 0;
  progress.color = Color{0.96f, 0.74f, 0.18f, 1};
  Text& countdown = addText(engine_, panel, "Countdown", "", 52, {0.5f, 0.38f}, {1400, 100});
  // Both buttons call closeVideo; whether the player gets the reward depends on rewardPaid, not on
  // the button.
  SceneObject& skip = addButton(engine_, panel, "SkipButton", "SKIP  [ESC]", {0.88f, 0.1f}, [this] { closeVideo(); });
  SceneObject& close = addButton(engine_, panel, "CloseButton", "CLOSE  [ESC]", {0.88f, 0.88f}, [this] { closeVideo(); });
  close.setActive(false);
  overlay_ = Overlay{Ref<SceneObject>(root), Ref<Text>(countdown), Ref<Image>(progress), Ref<SceneObject>(skip),
                     Ref<SceneObject>(close)};
  engine_.input().takeKeys();
  updateOverlay();
}

void AdsService::updateOverlay() {
  if (!showing_ || !overlay_.root) return;
  double left = videoSecondsLeft();
  // Follows rewardPaid rather than the clock, so the close button cannot appear before the reward
  // is posted.
  bool done = closeOffered();
  // Rounding up means 4.2 s left reads 5, and the count does not show 0 while time remains.
  if (auto* text = overlay_.countdown.get())
    text->text = done ? "REWARD EARNED" : "REWARD IN " + std::to_string(static_cast<int>(std::ceil(left)));
  // With 3.75 s left of 5 the bar stands at 0.25. A video of zero length shows a full bar instead
  // of dividing by zero.
  if (auto* bar = overlay_.progress.get())
    bar->fillAmount = settings_.videoSeconds > 0 ? static_cast<float>(1 - left / settings_.videoSeconds) : 1.0f;
  if (auto* skip = overlay_.skipButton.get()) skip->setActive(!done);
  if (auto* close = overlay_.closeButton.get()) close->setActive(done);
}

void AdsService::closeOverlay() {
  if (auto* root = overlay_.root.get()) engine_.destroy(*root);
  overlay_ = {};
  engine_.input().giveKeysBack();
}

AdsService& service(Engine& engine, const NetworkSettings& settings) {
  // The settings count only on the call that creates the service; later calls ignore theirs.
  if (auto* existing = engine.system<AdsService>()) return *existing;
  return engine.addSystem<AdsService>(engine, settings);
}

}  // namespace ov::ads
