#pragma once
// The window's size to keep for the next start: the size it has as a
// window, never the fullscreen one. Leaving fullscreen goes back to the size
// from before; the window system may still report the fullscreen size for a
// moment after that, and those late reports are not taken for a resize.
namespace ov::app {

class WindowedSize {
 public:
  WindowedSize(int width, int height) : width_(width), height_(height) {}

  // The window went fullscreen at this size (the screen's).
  void enteredFullscreen(int fullWidth, int fullHeight);
  // The window left fullscreen: width() and height() are the size to restore.
  void leftFullscreen();
  // The window reports its size (a resize, or a look at the end).
  void reported(int width, int height, bool fullscreen);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  int fullWidth_ = 0, fullHeight_ = 0;
  bool settling_ = false;  // left fullscreen, the restored size not yet reported
};

}  // namespace ov::app
