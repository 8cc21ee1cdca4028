#pragma once
// The player's look settings, kept in the preferences store beside the saved progress:
// "LookSensitivity" and "ScopedLookSensitivity" in percent (missing: 100 and 45), and
// "InvertY" (1: inverted), and the game controller's own "PadLookSensitivity" in percent
// (missing: 100). Applied to the scene's look pad and desktop controls when the level starts,
// and again whenever the settings screen changes one of them (over the pause: at once).

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace touch {
class LookPad;
}

class LookSettings : public engine::Component {
 public:
  static constexpr const char* kLookSensitivity = "LookSensitivity";
  static constexpr const char* kScopedLookSensitivity = "ScopedLookSensitivity";
  static constexpr const char* kInvertY = "InvertY";
  static constexpr const char* kPadLookSensitivity = "PadLookSensitivity";

  // Sets the scene's look pad and desktop controls from the store, each sensitivity as a
  // share of the pad's own (as the level built it).
  void apply();

 protected:
  void start() override;

 private:
  engine::Handle<touch::LookPad> pad_;  // the pad whose own sensitivities are below
  float pad_touch_ = 0.0f;
  float pad_mouse_ = 0.0f;
};
