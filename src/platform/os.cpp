/*
 * Passes link and share requests from the game to an exchangeable backend and runs the timed
 * on-screen notice. A request enters through OsService, which logs it and hands it on; the desktop
 * backend starts an opener process for a link and puts shared text on the clipboard. Started
 * processes stay in a list of pids until a poll at the start of a later frame collects them. The
 * same frame hook takes down a notice whose time is up.
 */
#include "platform/os.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ui.h"

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace ov::os {

std::string Intent::extra(const std::string& key) const {
  // Extras are searched in the order they were put, so of two entries with the same key the first
  // one wins.
  for (const auto& [k, v] : extras)
    if (k == key) return v;
  return {};
}

DesktopBackend::DesktopBackend(Log& log, std::string openerProgram, ClipboardWriter clipboard, NoticeShower notice)
    : log_(log), program_(std::move(openerProgram)), clipboard_(std::move(clipboard)), notice_(std::move(notice)) {}

// Openers still running when the game ends are left to finish on their own;
// only the bookkeeping of the ones already done is collected here.
DesktopBackend::~DesktopBackend() { reap(false); }

#if defined(__EMSCRIPTEN__)
// The page opens the link in a new tab: the address goes over as a string
// argument, never as code.
void DesktopBackend::openUrl(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

void DesktopBackend::reap(bool) {}
#else
void DesktopBackend::openUrl(const std::string& url) {
  // The argument vector is exactly {program, url}: the link is one argument
  // whatever characters it holds.
  std::vector<char> programArg(program_.begin(), program_.end());
  // posix_spawnp wants writable, null-terminated strings, so both arguments are copied into
  // buffers that live until the call returns.
  programArg.push_back('\0');
  std::vector<char> urlArg(url.begin(), url.end());
  urlArg.push_back('\0');
  char* argv[] = {programArg.data(), urlArg.data(), nullptr};
  pid_t pid = 0;
  // The error number comes back as the return value rather than in errno. The program is looked up
  // in PATH and inherits this process's environment.
  int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_.error("cannot open link: starting " + program_ + " failed: " + std::strerror(rc));
    return;
  }
  children_.push_back(pid);
}

void DesktopBackend::reap(bool wait) {
  auto finished = [&](pid_t pid) {
    int status = 0;
    // With WNOHANG a child that still runs gives 0 and stays in the list; without it the call
    // blocks until that child ends.
    pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (r == 0) return false;
    // An opener that exits with 3 is reported as 3, one ended by a signal as -1.
    if (r == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      log_.warning(program_ + " could not open the link (exit status " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    return true;  // done, or not our child any more
  };
  children_.erase(std::remove_if(children_.begin(), children_.end(), finished), children_.end());
}
#endif

void DesktopBackend::startActivity(const Intent& intent) {
  if (intent.action != kActionSend || intent.type != "text/plain") {
    log_.warning("the desktop cannot start the activity " + intent.action);
    return;
  }
  std::string text = intent.extra(kExtraText);
  // An empty clipboard function counts as a failed copy, so no notice claims that the text was
  // copied.
  if (!clipboard_ || !clipboard_(text)) {
    log_.error("share: the text could not be put on the clipboard");
    return;
  }
  log_.info(std::string("share: ") + kShareCopiedNotice);
  if (notice_) notice_(kShareCopiedNotice);
}

OsService::OsService(Engine& engine) : engine_(engine), backend_(std::make_unique<RecordingBackend>()) {}

void OsService::openURL(const std::string& url) {
  engine_.log().info("open link: " + url);
  backend_->openUrl(url);
}

void OsService::startActivity(const Intent& intent) {
  engine_.log().info("start activity: " + intent.action + " (" + intent.type + ")");
  backend_->startActivity(intent);
}

void OsService::beginFrame() {
  backend_->poll();
  // Unscaled time lets the notice expire even while the game is paused or slowed down.
  if (notice_ && engine_.time().unscaledTime >= noticeUntil_) hideNotice();
}

void OsService::showNotice(const std::string& text, double seconds) {
  // Removing the old notice first keeps a single canvas of this name on screen.
  hideNotice();
  SceneObject& root = createCanvas(engine_, kNoticeName, kNoticeSortingOrder);
  root.keepAcrossScenes();
  SceneObject& panel = createElement(engine_, "Panel", root);
  auto* rect = panel.get<RectTransform>();
  rect->setAnchor({0.5f, 0.12f});
  rect->sizeDelta = {1000, 110};
  Image& back = panel.add<Image>();
  back.sprite = SpriteKind::Rounded;
  back.color = Color{0, 0, 0, 0.75f};
  back.raycastTarget = false;  // the notice never takes a click from the game
  SceneObject& label = createElement(engine_, "Text", panel);
  label.get<RectTransform>()->stretchToParent();
  Text& t = label.add<Text>();
  t.text = text;
  t.fontSize = 44;
  t.alignment = TextAnchor::MiddleCenter;
  notice_.reset(&root);
  noticeUntil_ = engine_.time().unscaledTime + seconds;
}

void OsService::hideNotice() {
  if (auto* root = notice_.get()) engine_.destroy(*root);
  notice_.reset();
}

OsService& service(Engine& engine) {
  if (auto* existing = engine.system<OsService>()) return *existing;
  return engine.addSystem<OsService>(engine);
}

}  // namespace ov::os
