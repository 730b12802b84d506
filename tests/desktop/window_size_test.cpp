// The window size kept for the next start: never the fullscreen one, nor a
// late report of it after leaving fullscreen.
#include <gtest/gtest.h>

#include "app/window_size.h"

using ov::app::WindowedSize;

namespace {

TEST(WindowedSize, LeavingFullscreenKeepsTheSizeFromBefore) {
  WindowedSize kept(1280, 720);
  kept.enteredFullscreen(1920, 1080);
  kept.reported(1920, 1080, true);
  kept.leftFullscreen();
  EXPECT_EQ(kept.width(), 1280);  // what the window is given back
  kept.reported(1920, 1080, false);  // the window system is late to say so
  EXPECT_EQ(kept.width(), 1280);
  EXPECT_EQ(kept.height(), 720);
  kept.reported(1280, 720, false);
  kept.reported(1920, 1080, false);  // once settled, a real resize to the screen's size
  EXPECT_EQ(kept.width(), 1920);
  kept.reported(1000, 600, false);
  EXPECT_EQ(kept.width(), 1000);
  EXPECT_EQ(kept.height(), 600);
}

}  // namespace
