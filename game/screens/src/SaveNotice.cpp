/*
 * Tells the player when preferences could not be saved, and for a while after they have been.
 * Every late update polls the store's unsaved count, retries at intervals of `kRetryEveryFrames`,
 * and shows or hides the panel to match.
 */
#include "game/SaveNotice.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/widgets.hpp"

void SaveNotice::start() {
  if (engine::Object* p = panel.get()) p->set_active(false);
}

void SaveNotice::late_update() {
  engine::PrefsStore& prefs = engine().prefs();
  if (prefs.unsaved_count() == 0) {
    frames_since_retry_ = 0;
  } else if (++frames_since_retry_ >= kRetryEveryFrames) {
    frames_since_retry_ = 0;
    prefs.retry_unsaved();
  }
  // Counted again after the retry, so a successful one changes the notice in this same frame.
  const bool unsaved = prefs.unsaved_count() != 0;
  const double now = engine().clock().unscaled_time_seconds();
  // Only the change from unsaved to saved starts the message's time.
  if (was_unsaved_ && !unsaved) saved_shown_until_ = now + kSavedShownSeconds;
  was_unsaved_ = unsaved;
  if (unsaved) {
    say(kUnsavedText, true);
  } else if (now < saved_shown_until_) {
    say(kSavedText, false);
  } else if (engine::Object* p = panel.get()) {
    p->set_active(false);
  }
}

void SaveNotice::say(const char* text, bool warning) {
  if (engine::Text* l = label.get()) {
    l->text = text;
    l->color = warning ? glm::vec4(1.0f, 0.45f, 0.3f, 1.0f) : glm::vec4(0.4f, 0.95f, 0.45f, 1.0f);
  }
  if (engine::Object* p = panel.get()) p->set_active(true);
}
