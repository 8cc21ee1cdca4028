#pragma once
// The player's settings in the preferences store, beside the saved progress. The look keys
// belong to the player controls (LookSettings); these add the view, the sound and the window.
// A missing or out-of-range value reads as its default, so a damaged store never breaks play.

#include <functional>

#include "engine/core/component.hpp"

namespace engine {
class PrefsStore;
class Scene;
}  // namespace engine

namespace game::settings {

inline constexpr const char* kFieldOfView = "FieldOfView";          // degrees, 50..90; missing: 60
inline constexpr const char* kMasterVolumeCut = "MasterVolumeCut";  // percent below full, 0..100; missing: full
inline constexpr const char* kFrameCap = "FrameCap";                // 30 or 60; missing: 60
inline constexpr const char* kFullscreen = "Fullscreen";            // 1: fullscreen on the desktop

struct Values {
  int look_percent = 100;  // look sensitivity
  int aim_percent = 45;    // share of it while aiming
  bool invert_y = false;
  int field_of_view = 60;  // [Units: degrees]
  int volume_percent = 100;
  int frame_cap = 60;  // 30 or 60
  bool fullscreen = false;
};

// Every setting as stored, defaults for what is missing or out of range.
Values read(const engine::PrefsStore& prefs);

// Applies the stored master volume and field of view when its scene starts, and again
// whenever the settings screen changes them (over the pause: at once).
class StoredSettings : public engine::Component {
 public:
  // Gives the scene's weapons their view when not aiming, the gun camera's share of the
  // stored field of view (set by the level's builder; the menu has no weapons).
  std::function<void(engine::Scene& scene, float gun_view)> set_weapon_view;

  void apply();

 protected:
  void start() override;
};

}  // namespace game::settings
