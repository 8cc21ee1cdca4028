#pragma once
// The player's look settings, kept in the preferences store beside the saved progress:
// "LookSensitivity" and "ScopedLookSensitivity" in percent (missing: 100 and 45), and
// "InvertY" (1: inverted), and the game controller's own "PadLookSensitivity" in percent
// (missing: 100). Applied to the scene's look pad and desktop controls when the level starts.

#include "engine/core/component.hpp"

class LookSettings : public engine::Component {
 public:
  static constexpr const char* kLookSensitivity = "LookSensitivity";
  static constexpr const char* kScopedLookSensitivity = "ScopedLookSensitivity";
  static constexpr const char* kInvertY = "InvertY";
  static constexpr const char* kPadLookSensitivity = "PadLookSensitivity";

 protected:
  void start() override;
};
