#pragma once
// The analytics service and its crash reporter.
//
// The local service writes what it collects as JSON lines to
// "analytics.jsonl" in the engine's data directory:
//   {"timestamp":"2024-05-01T10:00:00.123Z","event":"most_played_vehicle_03"}
//   {"timestamp":"...","fatal_exception":"PlayController on 'Canvas': frame: ..."}
// Events are written only while collection is enabled. Until the game has
// decided (the dependency check has completed and the collection switch has
// been set) events are held; setting the switch writes them or drops them.
// The crash reporter records the engine's contained errors while its fatal
// switch is on.
#include <future>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ov::analytics {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
const char* statusName(DependencyStatus status);

// The service's default application object.
struct App {
  std::string name = "[DEFAULT]";
};

struct ReceivedEvent {
  std::string name;
  std::string timestamp;
};

class AnalyticsService : public EngineSystem {
 public:
  using Completion = std::function<void(DependencyStatus)>;

  explicit AnalyticsService(Engine& engine);
  ~AnalyticsService() override;

  // Checks in the background that the service can work here (its log file
  // can be written); `onComplete` runs on the main thread between frames.
  void checkAndFixDependencies(Completion onComplete);
  App* defaultApp();

  void setAnalyticsCollectionEnabled(bool enabled);
  void setReportUncaughtExceptionsAsFatal(bool fatal);
  void logEvent(const std::string& name);

  // --- State, for tests and tools ----------------------------------------
  // Forces the result of the next dependency check (tests).
  void forceDependencyStatus(std::optional<DependencyStatus> status) { forcedStatus_ = status; }
  bool dependencyCheckCompleted() const { return checkedStatus_.has_value(); }
  std::optional<DependencyStatus> dependencyStatus() const { return checkedStatus_; }
  std::optional<bool> collectionEnabled() const { return collection_; }
  bool reportsUncaughtExceptionsAsFatal() const { return crashFatal_; }
  // Every event the service was handed, whatever became of it.
  const std::vector<ReceivedEvent>& receivedEvents() const { return received_; }
  size_t heldEventCount() const { return held_.size(); }
  std::string logFilePath() const;

  void beginFrame() override;

 private:
  struct Shared;
  void writeLine(const nlohmann::json& line);
  void writeEvent(const ReceivedEvent& event);
  void releaseHeld();

  Engine& engine_;
  std::shared_ptr<Shared> shared_;  // outlives the service for the error listener
  std::optional<DependencyStatus> forcedStatus_;
  struct CheckResult {
    DependencyStatus status;
    std::string why;  // what kept the log file from being written
  };
  std::future<CheckResult> check_;
  Completion onChecked_;
  std::optional<DependencyStatus> checkedStatus_;
  std::optional<App> app_;
  std::optional<bool> collection_;
  bool crashFatal_ = false;
  std::vector<ReceivedEvent> received_;
  std::vector<ReceivedEvent> held_;
};

// The wall-clock time as an ISO 8601 UTC string with milliseconds.
std::string timestampNow();

// The engine's analytics service, created when there is none yet.
AnalyticsService& service(Engine& engine);

}  // namespace ov::analytics
