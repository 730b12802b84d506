// The window's kept settings: written and read back, defaults for a missing
// or damaged file, and values out of range replaced one by one.
#include <gtest/gtest.h>

#include <fstream>

#include "app/desktop_settings.h"
#include "platform/log.h"
#include "support/harness.h"

using namespace ov;
using namespace ov::app;

namespace {

TEST(DesktopSettings, KeepsSizeFullscreenAndFrameCapBesideThePreferences) {
  ov::testing::TempDir dir;
  std::string path = desktopSettingsPath(dir.path());
  EXPECT_EQ(path, dir.file("desktop.json"));
  Log log;
  EXPECT_EQ(loadDesktopSettings(path, &log), DesktopSettings{});  // nothing kept yet
  DesktopSettings s{1600, 900, true, false};
  saveDesktopSettings(path, s, &log);
  EXPECT_EQ(loadDesktopSettings(path, &log), s);
}

TEST(DesktopSettings, DamagedOrOddValuesFallBackToTheDefaults) {
  ov::testing::TempDir dir;
  std::string path = dir.file("desktop.json");
  Log log;
  std::ofstream(path) << "{not json";
  EXPECT_EQ(loadDesktopSettings(path, &log), DesktopSettings{});
  EXPECT_TRUE(log.contains("damaged"));

  std::ofstream(path, std::ios::trunc) << R"({"width": 10, "height": 1000, "fullscreen": "yes", "frameCap": false})";
  DesktopSettings s = loadDesktopSettings(path, &log);
  EXPECT_EQ(s.width, 1280);   // too small
  EXPECT_EQ(s.height, 1000);
  EXPECT_FALSE(s.fullscreen);  // not a boolean
  EXPECT_FALSE(s.frameCap);
}

}  // namespace
