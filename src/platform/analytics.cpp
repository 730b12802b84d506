/*
 * Queues or appends named events and contained error messages as JSON lines to a log file. A
 * dependency check leaves its result in a future that beginFrame polls; until that result and the
 * collection switch are both known, logEvent holds events. releaseHeld is called from both places
 * that can complete the pair, so either may come last. Errors go from the engine's listener
 * straight to writeLine, governed by the crash switch and not by the collection switch.
 */
#include "platform/analytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/work_ahead.h"

namespace ov::analytics {

// Link between the service and its error listener, which holds it weakly and reaches the service
// only through `owner`.
struct AnalyticsService::Shared {
  AnalyticsService* owner = nullptr;
};

const char* statusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable: disabled";
    case DependencyStatus::UnavailableInvalid: return "unavailable: invalid";
    case DependencyStatus::UnavailableMissing: return "unavailable: missing";
    case DependencyStatus::UnavailablePermission: return "unavailable: permission";
    case DependencyStatus::UnavailableUpdating: return "unavailable: updating";
    case DependencyStatus::UnavailableUpdateRequired: return "unavailable: update required";
    case DependencyStatus::UnavailableOther: return "unavailable: other";
  }
  return "unknown";
}

std::string timestampNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The remainder is the fraction of the current second: 1714557600123 ms gives 123, printed as
  // ".123Z".
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[80];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

AnalyticsService::AnalyticsService(Engine& engine) : engine_(engine), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  std::weak_ptr<Shared> weak = shared_;
  // Capturing the weak pointer instead of `this` lets a call that comes after the service is gone
  // return early.
  engine_.addErrorListener([weak](const std::string& message) {
    auto shared = weak.lock();
    if (!shared || !shared->owner || !shared->owner->crashFatal_) return;
    shared->owner->writeLine({{"timestamp", timestampNow()}, {"fatal_exception", message}});
  });
}

AnalyticsService::~AnalyticsService() { shared_->owner = nullptr; }

std::string AnalyticsService::logFilePath() const {
  return engine_.dataDir().empty() ? std::string() : engine_.dataDir() + "/analytics.jsonl";
}

void AnalyticsService::checkAndFixDependencies(Completion onComplete) {
  onChecked_ = std::move(onComplete);
  // The forced status and the path are copied so that the task reads no members of the service.
  std::optional<DependencyStatus> forced = forcedStatus_;
  std::string path = logFilePath();
  // The only dependency of the local service is a log file it can append to.
  check_ = ov::workAhead([forced, path]() -> CheckResult {
    if (forced) return {*forced, {}};
    if (path.empty()) return {DependencyStatus::Available, {}};  // in-memory engine: nothing is written
    try {
      // Appending nothing tests that the file can be written without adding a record.
      files::appendToFile(path, "");
      return {DependencyStatus::Available, {}};
    } catch (const files::FileError& e) {
      return {DependencyStatus::UnavailablePermission, e.what()};
    }
  });
}

App* AnalyticsService::defaultApp() {
  if (checkedStatus_ != DependencyStatus::Available) return nullptr;
  if (!app_) app_.emplace();
  return &*app_;
}

void AnalyticsService::beginFrame() {
  // A zero wait polls without stalling the frame. get() then leaves the future invalid, so each
  // result is handled once.
  if (!check_.valid() || check_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  CheckResult result = check_.get();
  DependencyStatus status = result.status;
  checkedStatus_ = status;
  engine_.log().info(std::string("analytics: dependency check: ") + statusName(status) +
                     (result.why.empty() ? "" : " (" + result.why + ")"));
  if (status != DependencyStatus::Available && !held_.empty()) {
    engine_.log().info("analytics: service unavailable, " + std::to_string(held_.size()) + " held events dropped");
    held_.clear();
  }
  if (onChecked_) {
    // Moved out before the call, so a callback that starts another check keeps the completion it
    // installs.
    Completion done = std::move(onChecked_);
    onChecked_ = nullptr;
    engine_.guard(nullptr, "analytics dependency check", [&] { done(status); });
  }
  releaseHeld();
}

void AnalyticsService::setAnalyticsCollectionEnabled(bool enabled) {
  collection_ = enabled;
  engine_.log().info(std::string("analytics: collection ") + (enabled ? "enabled" : "disabled"));
  releaseHeld();
}

void AnalyticsService::setReportUncaughtExceptionsAsFatal(bool fatal) { crashFatal_ = fatal; }

// Held events wait for both the check and the switch; then they go the way
// the switch says.
void AnalyticsService::releaseHeld() {
  if (checkedStatus_ != DependencyStatus::Available || !collection_) return;
  std::vector<ReceivedEvent> held;
  // The swap empties the queue either way; with the switch off the events are dropped along with
  // the local vector.
  held.swap(held_);
  if (*collection_)
    for (auto& e : held) writeEvent(e);
}

void AnalyticsService::logEvent(const std::string& name) {
  ReceivedEvent event{name, timestampNow()};
  received_.push_back(event);
  // After an unavailable result an event is neither held nor written and stays only in received_.
  if (!checkedStatus_ || (checkedStatus_ == DependencyStatus::Available && !collection_)) {
    held_.push_back(std::move(event));
    return;
  }
  // collection_ has a value here, because an available service with no switch set returned above.
  if (checkedStatus_ == DependencyStatus::Available && *collection_) writeEvent(event);
}

void AnalyticsService::writeEvent(const ReceivedEvent& event) {
  writeLine({{"timestamp", event.timestamp}, {"event", event.name}});
}

void AnalyticsService::writeLine(const nlohmann::json& line) {
  std::string path = logFilePath();
  // Without a data directory there is no file, so the line is discarded silently.
  if (path.empty()) return;
  try {
    // Invalid UTF-8 in a name or message is replaced rather than lost.
    files::appendToFile(path, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  } catch (const files::FileError& e) {
    engine_.log().error("analytics: cannot write " + path + " (" + e.what() + ")");
  }
}

AnalyticsService& service(Engine& engine) {
  if (auto* existing = engine.system<AnalyticsService>()) return *existing;
  return engine.addSystem<AnalyticsService>(engine);
}

}  // namespace ov::analytics
