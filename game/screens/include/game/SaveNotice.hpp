#pragma once
// The saved-progress notice. When the preferences store could not save a value (another
// program holds it locked, the disk is full), play goes on with the value in memory; this
// tries the save again every few frames, never waiting for a lock, and tells the player
// while progress is not saved and, for a moment, once it is saved again.
//
// It sits on an object that stays active and shows or hides `panel`. It checks in
// late_update, so a save that fails in a frame's update or delayed calls shows in that frame.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
class Text;
}  // namespace engine

class SaveNotice : public engine::Component {
 public:
  static constexpr int kRetryEveryFrames = 30;
  static constexpr double kSavedShownSeconds = 2.0;  // [Units: s of real time]
  static constexpr const char* kUnsavedText = "PROGRESS NOT SAVED - RETRYING";
  static constexpr const char* kSavedText = "PROGRESS SAVED";

  engine::Handle<engine::Object> panel;  // shown while there is something to say
  engine::Handle<engine::Text> label;

 protected:
  void start() override;
  void late_update() override;

 private:
  void say(const char* text, bool warning);
  int frames_since_retry_ = 0;
  bool was_unsaved_ = false;
  double saved_shown_until_ = -1.0;  // [Units: s of unscaled time]
};
