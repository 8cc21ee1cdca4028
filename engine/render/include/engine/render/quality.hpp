#pragma once
// The graphics quality a renderer draws at: what the sun's shadows cost and how many pixels
// the 3D picture has. The UI is always drawn at the screen's full size.

namespace engine {

enum class GraphicsQuality { low = 0, medium = 1, high = 2 };

struct QualitySettings {
  int shadow_map_size = 0;        // 0: no shadows [Units: texels a side]
  float resolution_scale = 1.0f;  // of the 3D picture [Limit: 0.5..1]
};

// The settings of each level: low has no shadows and draws the 3D picture at three quarters.
inline QualitySettings settings_of(GraphicsQuality q) {
  switch (q) {
    case GraphicsQuality::low: return {0, 0.75f};
    case GraphicsQuality::medium: return {1024, 1.0f};
    case GraphicsQuality::high: return {2048, 1.0f};
  }
  return {};
}

// The 3D picture's side in pixels for a frame side of `pixels` at `resolution_scale` (held to
// 0.5..1): rounded to the nearest pixel, never below one.
inline int scaled_pixels(int pixels, float resolution_scale) {
  const float scale = resolution_scale < 0.5f ? 0.5f : (resolution_scale > 1.0f ? 1.0f : resolution_scale);
  const int scaled = static_cast<int>(static_cast<float>(pixels) * scale + 0.5f);
  return scaled < 1 ? 1 : scaled;
}

// The preference that holds the player's choice: 1 low, 2 medium, 3 high; 0 (never chosen)
// leaves the renderer's default for the device.
inline constexpr const char* kGraphicsQualityKey = "GraphicsQuality";

inline int stored_value_of(GraphicsQuality q) { return static_cast<int>(q) + 1; }

// A stored value as a quality; 0 or anything out of range reads as `fallback`.
inline GraphicsQuality quality_from_stored(int stored, GraphicsQuality fallback) {
  return stored >= 1 && stored <= 3 ? static_cast<GraphicsQuality>(stored - 1) : fallback;
}

}  // namespace engine
