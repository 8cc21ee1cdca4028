#pragma once
// The result screens' side of the level: keeps the level's stats (kills, headshots, accuracy,
// time played), writes them and the stars on the failed and cleared panels, gives the result
// interlude its words for a loss or a clear, and hides the weapon while any screen but the
// play screen shows.

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/partner.hpp"

class Cleared;
class GamEPlaY;

namespace engine {
class Image;
class Text;
}  // namespace engine

class ResultPanel : public engine::Component {
 public:
  static constexpr const char* kLossText = "YOU DIED";
  static constexpr const char* kClearText = "LEVEL CLEARED";

  engine::Handle<engine::Text> interlude_title;
  // One text per panel for each stat.
  std::vector<engine::Handle<engine::Text>> kills, headshots, accuracy, time;
  // The cleared panel's stars, gold over dark slots: each earned one fills (its image's radial
  // fill) in its turn once the panel shows, the next kStarSeconds after.
  std::array<engine::Handle<engine::Image>, 3> stars;
  static constexpr double kFirstStarSeconds = 0.3;  // [Units: s]
  static constexpr double kStarSeconds = 0.4;
  static constexpr double kStarFillSeconds = 0.3;

  struct Stats {
    int kills = 0;
    int headshots = 0;
    int shots = 0;
    int hits = 0;
    double seconds = 0.0;  // of game time on the play screen [Units: s]
    int accuracy_percent() const;
  };
  const Stats& stats() const { return stats_; }
  // Stars for a clear: one for the clear, one for hitting half the shots, one for ending
  // with more than half the power bar.
  static int stars_for(const Stats& s, float power_left);
  int stars_shown() const { return stars_shown_; }

 protected:
  void start() override;
  void late_update() override;

 private:
  void write_stats();
  engine::Partner<GamEPlaY> flow_;
  engine::Partner<Cleared> counter_;
  Stats stats_;
  int first_shots_ = 0, first_hits_ = 0, first_headshots_ = 0;
  int last_screen_ = -1;
  int stars_shown_ = 0;
  double stars_since_ = 0.0;
  bool filling_ = false;
  void fill_stars();
};
