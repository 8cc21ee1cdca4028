// The 3D picture's size at each graphics quality: low draws it at three quarters of the
// screen and stretches it; the others at full size.

#include <gtest/gtest.h>

#include "engine/render/quality.hpp"

namespace {

TEST(ResolutionScale, EachQualityDrawsTheScenePictureAtItsShareOfTheScreen) {
  using Q = engine::GraphicsQuality;
  const struct {
    Q quality;
    int width;
    int height;
  } table[] = {{Q::low, 960, 540}, {Q::medium, 1280, 720}, {Q::high, 1280, 720}};
  for (const auto& row : table) {
    const float scale = engine::settings_of(row.quality).resolution_scale;
    EXPECT_EQ(engine::scaled_pixels(1280, scale), row.width);
    EXPECT_EQ(engine::scaled_pixels(720, scale), row.height);
  }
  EXPECT_EQ(engine::scaled_pixels(1280, 0.1f), 640) << "never below half";
  EXPECT_EQ(engine::scaled_pixels(1280, 2.0f), 1280) << "never above the screen";
  EXPECT_EQ(engine::scaled_pixels(1, 0.5f), 1) << "at least one pixel";
  EXPECT_EQ(engine::scaled_pixels(333, 0.75f), 250) << "rounded to the nearest";
}

}  // namespace
