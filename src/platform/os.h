#pragma once
// The operating system beyond the window: opening web, store and mail links,
// and sharing a text.
//
// A link is handed to the system's opener (xdg-open on the desktop) as one
// argument of a directly started program: no shell, nothing pasted into a
// command line, so no character in a link can run anything else.
// Sharing builds the Android share intent; on the desktop, which has no share
// sheet, the shared text goes to the clipboard with a short on-screen notice.
// Headless runs record what would have been opened or shared.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace ov::os {

// Names of the Android intent system that the share uses.
inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
inline constexpr const char* kExtraTitle = "android.intent.extra.TITLE";
inline constexpr const char* kExtraText = "android.intent.extra.TEXT";

// An intent as the share builds it: action, type and the extras in the order
// they were put.
struct Intent {
  std::string action;
  std::string type;
  std::vector<std::pair<std::string, std::string>> extras;

  void setAction(std::string value) { action = std::move(value); }
  void setType(std::string value) { type = std::move(value); }
  void putExtra(std::string key, std::string value) { extras.emplace_back(std::move(key), std::move(value)); }
  // The value of an extra, or empty when it was not put.
  std::string extra(const std::string& key) const;
};

// What actually opens links and starts intents.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void openUrl(const std::string& url) = 0;
  virtual void startActivity(const Intent& intent) = 0;
  virtual void poll() {}
};

// Opens nothing: keeps what it was asked to open or start (headless runs, tests).
class RecordingBackend : public Backend {
 public:
  void openUrl(const std::string& url) override { opened.push_back(url); }
  void startActivity(const Intent& intent) override { started.push_back(intent); }
  std::vector<std::string> opened;
  std::vector<Intent> started;
};

// Puts a text on the system clipboard; false when that failed.
using ClipboardWriter = std::function<bool(const std::string&)>;
// Shows a short message on screen.
using NoticeShower = std::function<void(const std::string&)>;

inline constexpr const char* kShareCopiedNotice = "Share text copied to the clipboard";

// The desktop: links go to an opener program started with posix_spawnp, the
// share text goes to the clipboard.
class DesktopBackend : public Backend {
 public:
  DesktopBackend(Log& log, std::string openerProgram = "xdg-open", ClipboardWriter clipboard = {},
                 NoticeShower notice = {});
  ~DesktopBackend() override;

  void openUrl(const std::string& url) override;
  void startActivity(const Intent& intent) override;
  // Collects openers that have finished; waits for all of them when `wait`.
  void poll() override { reap(false); }
  void reap(bool wait);
  size_t runningOpeners() const { return children_.size(); }

 private:
  Log& log_;
  std::string program_;
  ClipboardWriter clipboard_;
  NoticeShower notice_;
  std::vector<pid_t> children_;
};

class OsService : public EngineSystem {
 public:
  explicit OsService(Engine& engine);

  // Opens a web, store or mail link. Nothing is awaited and no result returns.
  void openURL(const std::string& url);
  // Starts an activity from the application's current activity.
  void startActivity(const Intent& intent);

  void setBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
  Backend& backend() { return *backend_; }
  // The recording backend when that is what is installed, else null.
  RecordingBackend* recording() { return dynamic_cast<RecordingBackend*>(backend_.get()); }

  // A short message at the bottom of the screen for `seconds` of real time:
  // a canvas of this name with a "Panel" holding a "Text". A new notice
  // replaces the one on screen.
  static constexpr const char* kNoticeName = "Notice";
  static constexpr int kNoticeSortingOrder = 30001;
  void showNotice(const std::string& text, double seconds = 2.5);
  SceneObject* noticeObject() const { return notice_.get(); }

  void beginFrame() override;

 private:
  void hideNotice();

  Engine& engine_;
  std::unique_ptr<Backend> backend_;
  Ref<SceneObject> notice_;
  double noticeUntil_ = 0;
};

// The engine's OS service (recording until a runtime installs a real backend).
OsService& service(Engine& engine);

}  // namespace ov::os
