// Without a display the game says so in one line and exits non-zero, instead
// of running in an invisible window; headless runs need no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/harness.h"
#include "support/run_program.h"

using namespace ov::testing;

namespace {

// Takes a variable out of the environment for the test's lifetime.
class Unset {
 public:
  explicit Unset(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~Unset() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(HonestStart, NoDisplayIsOneLineAndAFailureAndHeadlessStillRuns) {
  Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  TempDir dir;
  ProgramResult windowed = runGame({"--data-dir", dir.file("data"), "--seconds", "1"}, dir.path());
  EXPECT_EQ(windowed.exitCode, 1);
  EXPECT_NE(windowed.err.find("no display to open a window on"), std::string::npos) << windowed.err;
  EXPECT_NE(windowed.err.find("--headless"), std::string::npos) << windowed.err;
  EXPECT_EQ(std::count(windowed.err.begin(), windowed.err.end(), '\n'), 1) << windowed.err;

  ProgramResult headless = runGame({"--headless", "--data-dir", dir.file("data"), "--seconds", "0.2"}, dir.path());
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

}  // namespace
