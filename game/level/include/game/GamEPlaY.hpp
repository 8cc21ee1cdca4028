#pragma once
// The level flow manager: activates the chosen level variant, shows one screen at a time,
// flashes the headshot banner, the damage overlay and the wave text when their flags are
// raised, shows the coins, handles the loss once per level, pays and unlocks on a clear, and
// leaves the level by restarting it or loading the menu.
//
// Screens: 0 play, 2 failed, 3 cleared, 4 loading, 10 result interlude.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/signals.hpp"
#include "game/store_pages.hpp"

namespace engine {
class AudioSource;
class Image;
class Object;
class Text;
}  // namespace engine

// The event flags `headshot`, `damgescrn` and `wave_bool` come from game::signals::GamEPlaY.
class GamEPlaY : public engine::Component, public game::signals::GamEPlaY {
 public:
  static constexpr int kPlayScreen = 0;
  static constexpr int kFailedScreen = 2;
  static constexpr int kClearedScreen = 3;
  static constexpr int kLoadingScreen = 4;
  static constexpr int kInterludeScreen = 10;
  static constexpr float kCreatureBite = 0.1f;  // of the power bar, per creature strike

  engine::Handle<engine::Object> minimap;                  // shown only with the play screen
  engine::Handle<engine::Object> Headshot;                 // the headshot banner
  engine::Handle<engine::Object> DamageScreen;             // the damage overlay
  engine::Handle<engine::Object> wave_txt;                 // the wave announcement
  engine::Handle<engine::Object> Zom_bossTextshow;         // the boss notice, levels 4 and up
  std::vector<engine::Handle<engine::Object>> levels;      // level variants by level number
  std::vector<engine::Handle<engine::Object>> GameScreen;  // screens by number, at least 11
  int screenNo = 0;
  int stopDie = 0;                         // 1 once a loss has been handled in this level
  int PowerEnemy = 0;                      // the creature power of this level
  engine::Handle<engine::Image> powerbar;  // the player's power: its fill amount
  engine::Handle<engine::Text> coinbar;
  engine::ClipPtr btnclip;
  engine::Handle<engine::AudioSource> gameplaySound;
  // The store pages of the maker's other four games (settings).
  std::string MarrowickGameAddress = game::store_pages::kMarrowick;
  std::string fennowGameAddress = game::store_pages::kFennow;
  std::string BrindleGameAddress = game::store_pages::kBrindle;
  std::string TamselGameAddress = game::store_pages::kTamsel;

  // Adds `amount` to the player's power bar (negative takes power away): the one way the
  // game changes it once the level has started. [amount: a share of the full bar]
  void change_power(float amount);

  // Controls of the scene call these.
  void gamescren(int no);
  void Restartonclick();
  void loadmenu();
  void next();
  void clear();
  void btnsound();
  void MarrowickGame();
  void fennowGame();
  void BrindleGame();
  void TamselGame();

  // Run only as delayed calls scheduled on itself.
  void wavefalse();
  void hadshotfalse();
  void DamageStop();
  void change();
  void loadLevel();
  void Loadmenu();

  int build_index_for_tests() const { return indexnum; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void show(const engine::Handle<engine::Object>& o, bool shown);
  int indexnum = 0;  // the level scene's build index, for the restart
};
