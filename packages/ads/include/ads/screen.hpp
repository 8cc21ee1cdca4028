#pragma once
// Screen geometry shared by banners and full-screen ads. Origin at the top left, y down.

namespace ads {

// The screen the app draws on: its size in pixels and how many pixels make one
// density-independent pixel (dp).
struct ScreenSize {
  int width_px = 0;
  int height_px = 0;
  float px_per_dp = 1.0f;  // [Limit: > 0]
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace ads
