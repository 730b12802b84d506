#pragma once
// Headless test harness: an engine in a fresh temporary data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/engine.h"

namespace ov::testing {

// A unique, empty directory under the build's test area, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("OV_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "ostrevine-tests";
    std::random_device rd;
    path_ = (root / ("t" + std::to_string(rd()) + std::to_string(rd()))).string();
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

constexpr float kFrame = 1.0f / 60.0f;

// An engine over a temporary data directory, with helpers to run it.
class Harness {
 public:
  Harness() { restart(); }
  // A new engine over the same data directory (an application restart).
  void restart() {
    engine_.reset();
    EngineOptions o;
    o.dataDir = dir_.path();
    engine_ = std::make_unique<Engine>(o);
  }
  Engine& engine() { return *engine_; }
  const TempDir& dir() const { return dir_; }
  void frames(int n, float dt = kFrame) { engine_->advanceFrames(n, dt); }
  void seconds(double s, float dt = kFrame) { engine_->advanceSeconds(s, dt); }
  SceneObject* find(const std::string& path) { return engine_->findIncludingInactive(path); }
  bool logged(const std::string& fragment) const { return engine_->log().contains(fragment); }

 private:
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ov::testing
