/*
 * Screens each size report against the last fullscreen size before it replaces the kept one.
 */
#include "app/window_size.h"

namespace ov::app {

void WindowedSize::enteredFullscreen(int fullWidth, int fullHeight) {
  fullWidth_ = fullWidth;
  fullHeight_ = fullHeight;
  settling_ = false;
}

void WindowedSize::leftFullscreen() { settling_ = true; }

void WindowedSize::reported(int width, int height, bool fullscreen) {
  if (fullscreen || width <= 0 || height <= 0) return;
  // After 1920x1080 fullscreen, a 1280x720 report ends the settling, so a later 1920x1080 one
  // counts as a resize.
  if (settling_ && width == fullWidth_ && height == fullHeight_) return;
  settling_ = false;
  width_ = width;
  height_ = height;
}

}  // namespace ov::app
