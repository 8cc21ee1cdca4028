/*
 * Copies the stored look settings onto the scene's desktop controls and its touch look pad, at
 * start and whenever apply runs again. The pad's own sensitivities are remembered when it is first
 * found, and the stored percentages scale those.
 */
#include "game/LookSettings.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/DesktopControls.hpp"
#include "packages/touch_controls.hpp"

namespace {

// A stored percentage, or the default when missing (0) or out of a sane range.
float percent(engine::PrefsStore& prefs, const char* key, int fallback) {
  const int stored = prefs.read_int(key);
  // 150 gives 1.5; 0, negative numbers and 1001 give the fallback.
  const int value = stored > 0 && stored <= 1000 ? stored : fallback;
  return static_cast<float>(value) / 100.0f;
}

}  // namespace

void LookSettings::start() { apply(); }

void LookSettings::apply() {
  engine::PrefsStore& prefs = engine().prefs();
  for (DesktopControls* desktop : scene().find_all<DesktopControls>()) {
    desktop->pad_sensitivity = percent(prefs, kPadLookSensitivity, 100);
  }
  touch::LookPad* pad = pad_.get();
  if (pad == nullptr) {
    pad = scene().find_first<touch::LookPad>();
    if (pad == nullptr) return;
    // Taken once per pad, before anything is scaled. Scaling the current values instead would
    // compound: at 150 percent a base of 2 would become 3, then 4.5 on the next apply.
    pad_ = engine::Handle<touch::LookPad>(*pad);
    pad_touch_ = pad->touch_sensitivity;
    pad_mouse_ = pad->mouse_sensitivity;
  }
  const float look = percent(prefs, kLookSensitivity, 100);
  pad->touch_sensitivity = pad_touch_ * look;
  pad->mouse_sensitivity = pad_mouse_ * look;
  pad->scoped_factor = percent(prefs, kScopedLookSensitivity, 45);
  pad->invert_y = prefs.read_int(kInvertY) == 1;
}
