/*
 * Turns the stored integers into usable settings and applies the volume and field of view, at
 * start and whenever `apply` is called.
 */
#include "game/StoredSettings.hpp"

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/LookSettings.hpp"

namespace game::settings {
namespace {

// An out-of-range value gives the fallback, not the nearest limit: a stored field of view of 95
// reads as 60, not 90.
int in_range(int stored, int low, int high, int fallback) { return stored >= low && stored <= high ? stored : fallback; }

// The main camera shows the gun camera's view this much wider (the rigs' FollowGunZoom).
constexpr float kMainOverGunView = 1.5f;

}  // namespace

Values read(const engine::PrefsStore& prefs) {
  Values v;
  v.look_percent = in_range(prefs.read_int(LookSettings::kLookSensitivity), 1, 1000, 100);
  v.aim_percent = in_range(prefs.read_int(LookSettings::kScopedLookSensitivity), 1, 1000, 45);
  v.invert_y = prefs.read_int(LookSettings::kInvertY) == 1;
  v.field_of_view = in_range(prefs.read_int(kFieldOfView), 50, 90, 60);
  // Stored as the cut from full volume: 30 reads as 70 percent, and 0 as full.
  v.volume_percent = 100 - in_range(prefs.read_int(kMasterVolumeCut), 0, 100, 0);
  v.frame_cap = prefs.read_int(kFrameCap) == 30 ? 30 : 60;
  v.fullscreen = prefs.read_int(kFullscreen) == 1;
  return v;
}

void StoredSettings::start() { apply(); }

void StoredSettings::apply() {
  const Values v = read(engine().prefs());
  if (engine::Mixer* mixer = engine().audio_or_null())
    mixer->set_master_volume(static_cast<float>(v.volume_percent) / 100.0f);
  // The setting is the main camera's angle, so the gun camera gets less: 60 becomes 40.
  if (set_weapon_view) set_weapon_view(scene(), static_cast<float>(v.field_of_view) / kMainOverGunView);
}

}  // namespace game::settings
