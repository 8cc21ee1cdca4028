#pragma once
// The main menu's component: shows one menu screen at a time, grants 5000 coins on every
// start of the menu scene, opens on the level list when the last level asked for it, enables
// the buttons of unlocked levels, records the chosen level, runs the weapon shop (browse,
// buy, equip), drives the menu sound from its slider, quits, and opens the maker's store
// pages. The start button loads the level scene after 3 s of loading screen.
//
// Menu screens: 0 home, 4 loading, 5 level list; the others belong to the scene's layout.
// Its process-wide statics (game/signals.hpp) carry the chosen level and the weapon shown in
// the shop into the level scene; they start at 0 with the process and keep their values
// across scene loads.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/signals.hpp"
#include "game/store_pages.hpp"

namespace engine {
class AudioSource;
class Button;
class Object;
class Slider;
class Text;
}  // namespace engine

// `level_no` and `Weapon_num` come from game::signals::menucode.
class menucode : public engine::Component, public game::signals::menucode {
 public:
  static constexpr int kHomeScreen = 0;
  static constexpr int kLoadingScreen = 4;
  static constexpr int kLevelListScreen = 5;
  static constexpr int kWeaponPriceStep = 150;  // weapon N costs N x 150 coins
  static constexpr int kStartGrant = 5000;      // coins added on every start of the menu scene
  static constexpr int kLastWeapon = 10;

  engine::Handle<engine::Object> buyBtn;                   // the shop's buy button
  engine::Handle<engine::Object> lockImage;                // the lock over a weapon not owned
  engine::Handle<engine::Object> nextButonOn;              // shown instead of the buy controls for an owned weapon
  engine::Handle<engine::Object> left_btn;                 // previous weapon
  engine::Handle<engine::Object> right_btn;                // next weapon
  engine::Handle<engine::Object> Nums_Coin;                // the not-enough-coins notice
  engine::Handle<engine::Object> noVideoNotice;            // shown when FREE COINS has no video to play
  engine::Handle<engine::Object> levelNextbtn;             // starts the chosen level; shown once one is chosen
  engine::Handle<engine::Object> priceBar;                 // the price display
  std::vector<engine::Handle<engine::Object>> menuScreen;  // by menu screen number
  std::vector<engine::Handle<engine::Object>> Weapon;      // the shop's weapon displays, by weapon number
  std::vector<engine::Handle<engine::Button>> level;       // the level buttons, by level number
  int screenno = 0;                                        // the menu screen to show
  engine::Handle<engine::Text> coinbar1;                   // the coin balance
  engine::Handle<engine::Text> pricebar;                   // the displayed weapon's price
  engine::Handle<engine::AudioSource> menuSound;           // the menu's sound; plays the click too
  engine::ClipPtr btnclip;
  engine::Handle<engine::Slider> Sound_slider;  // the menu sound volume; not stored
  // The maker's developer page and the store pages of its other four games.
  std::string MoreGamesAddress = game::store_pages::kDeveloper;
  std::string MarrowickGameAddress = game::store_pages::kMarrowick;
  std::string fennowGameAddress = game::store_pages::kFennow;
  std::string BrindleGameAddress = game::store_pages::kBrindle;
  std::string TamselGameAddress = game::store_pages::kTamsel;

  // Controls of the scene call these.
  void ScreenChange(int no);
  void onClick_btn(int levelno);
  void NextLvlbtn();
  void left();
  void right();
  void BuyFunction();
  void WeaponSelect();
  void WeaponBacck();
  void goTOLevels();
  void watchVideo();  // the rewarded video; wired to its button, served by the ads
  void yes_to_Exit();
  void btnsound();
  void MoreGames();
  void MarrowickGame();
  void fennowGame();
  void BrindleGame();
  void TamselGame();

  // Run only as delayed calls scheduled on itself.
  void loadLevel();
  void CoinSTrue();
  void NoVideoOff();

  // The price of weapon `weapon`. [Limit: 0..10]
  static int price_of(int weapon) { return weapon * kWeaponPriceStep; }

 protected:
  void start() override;
  void update() override;

 private:
  int traced_screen_ = -1;  // the screen last reported to the trace
};
