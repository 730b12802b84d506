/*
 * Sends one message from the share manager through the installed desktop services to the real SDL
 * clipboard, then checks the clipboard, the log and the notice object for it.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/desktop_services.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"
#include "support/harness.h"

using namespace ov;

namespace {

// Needs a display (scripts/run-tests.sh provides Xvfb).
TEST(DesktopShareTest, SharedTextLandsOnTheClipboard) {
  // Without a display the test skips, but fails when CI is exactly "true", so a CI run cannot pass
  // by leaving it out.
  if (!std::getenv("DISPLAY")) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
      GTEST_FAIL() << "CI=true and this window test has no DISPLAY";
    GTEST_SKIP() << "no display";
  }
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("share", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    // The inner block destroys the harness before the window is destroyed and SDL shuts down.
    ov::testing::Harness h;
    app::installDesktopServices(h.engine());
    auto& share = FeedbackMoreGamesGenericShareManager::Instance();
    share.GameMessageToShareAndroid = "Haul with me | \"Ostrevine\" $(no) ;";
    share.OpenShareIt();
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Haul with me | \"Ostrevine\" $(no) ;");
    // SDL hands the caller its own copy of the clipboard text, which must go back through
    // SDL_free.
    SDL_free(text);
    EXPECT_TRUE(h.logged("Share text copied to the clipboard"));
    EXPECT_NE(h.find("Notice/Panel/Text"), nullptr) << "a short notice is on screen";
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
