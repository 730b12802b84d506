// The window's kept settings: written and read back, defaults for a missing
// or damaged file, and values out of range replaced one by one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>

#include "app/desktop_settings.h"
#include "platform/files.h"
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

// A desktop.json that leads to something else than our own file: a link
// to a text file of the player's, a FIFO, a device node. Nothing there is
// read past its end, nor replaced; a link to a file of ours stays a link.
TEST(DesktopSettings, WhatIsNotOursIsNeverWrittenOver) {
  namespace fs = std::filesystem;
  ov::testing::TempDir dir;
  fs::create_directories(dir.file("data"));
  fs::create_directories(dir.file("elsewhere"));
  std::string path = desktopSettingsPath(dir.file("data"));
  DesktopSettings wanted{1600, 900, false, true};
  auto said = [](const Log& log) {
    std::string all;
    for (const LogEntry& e : log.entries()) all += e.text + "\n";
    return all;
  };
  auto kind = [](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
  };
  struct Case {
    const char* what;
    std::string target;
    bool made;
  };
  std::string notes = dir.file("elsewhere/notes.txt"), fifo = dir.file("elsewhere/fifo"), device = dir.file("elsewhere/null");
  { std::ofstream(notes) << "my own notes\n"; }
  ::mkfifo(fifo.c_str(), 0644);
  bool deviceMade = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
  for (const Case& c : {Case{"a text file", notes, true}, Case{"a FIFO", fifo, true}, Case{"a device", device, deviceMade}}) {
    if (!c.made) continue;  // mknod needs root
    SCOPED_TRACE(c.what);
    for (auto& e : fs::directory_iterator(dir.file("data"))) fs::remove(e.path());
    fs::create_symlink(c.target, path);
    auto before = kind(c.target);
    Log log;
    EXPECT_EQ(loadDesktopSettings(path, &log), DesktopSettings{});
    saveDesktopSettings(path, wanted, &log);
    EXPECT_EQ(kind(c.target), before) << "the link's target was replaced";
    if (c.target == notes) {
      EXPECT_EQ(*files::readAll(notes), "my own notes\n");
      EXPECT_TRUE(log.contains("is damaged; kept aside as " + path + ".damaged-")) << said(log);
      EXPECT_EQ(loadDesktopSettings(path, &log), wanted);  // a fresh file of ours in the link's place
    } else {
      EXPECT_TRUE(log.contains(path + " is not a regular file; left as it is")) << said(log);
      EXPECT_TRUE(log.contains("the window settings are not kept"));
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    }
  }
  // A link to settings of ours is written through and stays a link.
  for (auto& e : fs::directory_iterator(dir.file("data"))) fs::remove(e.path());
  std::string real = dir.file("elsewhere/desktop.json");
  saveDesktopSettings(real, DesktopSettings{}, nullptr);
  fs::create_symlink(real, path);
  saveDesktopSettings(path, wanted, nullptr);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
  EXPECT_EQ(loadDesktopSettings(real, nullptr), wanted);
}

}  // namespace
