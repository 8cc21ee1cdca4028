/*
 * Gathers a level's figures while it is played and presents them with a star rating once the flow
 * reaches its failed or cleared screen. start() notes where the shared feedback counters stand,
 * and late_update() then works from the flow's screen number: it refreshes the stats during play
 * and does the one-off work only when the screen changes. A result screen gets its texts at once,
 * while fill_stars() carries the star animation on over the following frames.
 */
#include "game/ResultPanel.hpp"

#include <algorithm>

#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/widgets.hpp"
#include "game/Cleared.hpp"
#include "game/GamEPlaY.hpp"
#include "game/signals.hpp"

using feedback = game::signals::feedback;

namespace {
void set_all(const std::vector<engine::Handle<engine::Text>>& texts, const std::string& value) {
  for (const auto& h : texts) {
    if (engine::Text* t = h.get()) t->text = value;
  }
}
}  // namespace

int ResultPanel::Stats::accuracy_percent() const {
  if (shots <= 0) return 0;
  // Adding half the shots rounds to the nearest percent: 2 hits from 3 shots give (200 + 1) / 3 =
  // 67.
  const int p = (hits * 100 + shots / 2) / shots;
  return p > 100 ? 100 : p;  // a rocket's blast may strike more than one zone
}

int ResultPanel::stars_for(const Stats& s, float power_left) {
  // A failed run gets the first star too. 99 hits from 200 shots round up to 50 and earn the
  // second; a bar at exactly half does not earn the third.
  return 1 + (s.shots > 0 && s.accuracy_percent() >= 50 ? 1 : 0) + (power_left > 0.5f ? 1 : 0);
}

void ResultPanel::start() {
  // The counters are not reset here, so the level's own figures are differences from these values.
  first_shots_ = feedback::shots;
  first_hits_ = feedback::hits;
  first_headshots_ = feedback::headshots;
}

void ResultPanel::write_stats() {
  set_all(kills, std::to_string(stats_.kills));
  set_all(headshots, std::to_string(stats_.headshots));
  set_all(accuracy, std::to_string(stats_.accuracy_percent()) + "%");
  const int whole = static_cast<int>(stats_.seconds);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d:%02d", whole / 60, whole % 60);
  set_all(time, clock);
}

void ResultPanel::late_update() {
  const GamEPlaY* flow = flow_.get(scene());
  if (flow == nullptr) return;
  const int screen = flow->screenNo;
  if (screen == GamEPlaY::kPlayScreen) {
    stats_.seconds += engine().clock().delta_seconds();
    stats_.shots = feedback::shots - first_shots_;
    stats_.hits = feedback::hits - first_hits_;
    stats_.headshots = feedback::headshots - first_headshots_;
  }
  // The kill that reaches the target switches the screen in its own frame: kills are counted
  // up to the result panel.
  if (screen == GamEPlaY::kPlayScreen || screen == GamEPlaY::kInterludeScreen) {
    if (const Cleared* c = counter_.get(scene())) stats_.kills = c->count;
  }
  // Comes before the early return so that the stars go on filling in frames where the screen stays
  // the same.
  fill_stars();
  if (screen == last_screen_) return;
  last_screen_ = screen;
  // The weapon is drawn by cameras of its own; the result panels sit over the level alone.
  for (engine::Camera* c : scene().find_all<engine::Camera>()) {
    if (!c->main) c->set_enabled(screen == GamEPlaY::kPlayScreen);
  }
  if (screen == GamEPlaY::kInterludeScreen) {
    if (engine::Text* t = interlude_title.get()) {
      const bool lost = flow->stopDie != 0;
      t->text = lost ? kLossText : kClearText;
      t->color = lost ? glm::vec4(0.95f, 0.3f, 0.25f, 1.0f) : glm::vec4(0.4f, 0.95f, 0.45f, 1.0f);
    }
  }
  if (screen == GamEPlaY::kFailedScreen || screen == GamEPlaY::kClearedScreen) {
    write_stats();
    // A missing bar counts as empty and so gives no third star.
    const engine::Image* bar = flow->powerbar.get();
    stars_shown_ = stars_for(stats_, bar != nullptr ? bar->fill_amount() : 0.0f);
    stars_since_ = 0.0;
    filling_ = true;
    fill_stars();
  }
}

void ResultPanel::fill_stars() {
  if (!filling_) return;
  // The panel's own time: it runs while the game's clock may stand still.
  stars_since_ += engine().clock().unscaled_delta_seconds();
  bool done = true;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    engine::Image* star = stars[i].get();
    if (star == nullptr) continue;
    float fill = 0.0f;
    if (static_cast<int>(i) < stars_shown_) {
      // Star i begins i * kStarSeconds after the first; unearned stars stay at 0 and do not hold
      // up the end.
      const double from = kFirstStarSeconds + kStarSeconds * static_cast<double>(i);
      fill = static_cast<float>(std::clamp((stars_since_ - from) / kStarFillSeconds, 0.0, 1.0));
      done = done && fill >= 1.0f;
    }
    star->set_fill_amount(fill);
  }
  filling_ = !done;
}
