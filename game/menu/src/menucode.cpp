#include "game/menucode.hpp"

#include <cstdint>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/widgets.hpp"
#include "game/PellarController.hpp"
#include "game/build_indices.hpp"
#include "game/coins.hpp"
#include "game/saved_progress.hpp"
#include "game/stored_index.hpp"
#include "game/trace.hpp"

namespace {

void show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) object->set_active(shown);
}

}  // namespace

void menucode::start() {
  // The menu runs at normal speed whatever the last level's speed keys left behind: its
  // loading delay and notice count game time, and at a speed of 0 they would never end.
  engine().clock().set_time_scale(1.0);
  engine::PrefsStore& prefs = engine().prefs();
  game::add_coins(prefs, kStartGrant);  // saturates: a balance near the limit stays there
  if (game::menu_opens_on_level_list(prefs)) {
    screenno = kLevelListScreen;
    prefs.write_int(game::keys::kLevelSelection, 0);
  } else {
    screenno = kHomeScreen;
  }
}

void menucode::update() {
  engine::PrefsStore& prefs = engine().prefs();
  // 1. Level buttons of unlocked levels; nothing locks a button again.
  for (std::size_t i = 0; i < level.size(); ++i) {
    engine::Button* b = level[i].get();
    if (b != nullptr && (i == 0 || prefs.read_int(game::keys::lock(static_cast<int>(i))) == 1)) b->interactable = true;
  }
  // 2. The displayed weapon.
  for (std::size_t i = 0; i < Weapon.size(); ++i) show(Weapon[i], static_cast<int>(i) == Weapon_num);
  // 3. The arrows: hiding them at the ends is what keeps the weapon number within 0 to 10.
  show(left_btn, Weapon_num != 0);
  show(right_btn, Weapon_num != kLastWeapon);
  // 4. Price.
  if (engine::Text* t = pricebar.get()) t->text = std::to_string(price_of(Weapon_num));
  // 5. Coins, read from the store every frame so that any change shows in the next frame.
  if (engine::Text* t = coinbar1.get()) t->text = std::to_string(prefs.read_int(game::keys::kGameScore));
  // 6. Owned or not.
  const bool owned = Weapon_num == 0 || prefs.read_int(game::keys::weapon(Weapon_num)) == 1;
  show(priceBar, !owned);
  show(buyBtn, !owned);
  show(lockImage, !owned);
  show(nextButonOn, owned);
  // 7. Screens.
  for (std::size_t i = 0; i < menuScreen.size(); ++i) show(menuScreen[i], static_cast<int>(i) == screenno);
  if (screenno != traced_screen_) {
    traced_screen_ = screenno;
    game::trace::event(engine(), "menu_screen_shown", {game::trace::number("screen", screenno)});
  }
  // 8. Sound.
  if (engine::AudioSource* source = menuSound.get()) {
    const engine::Slider* slider = Sound_slider.get();
    const float volume = slider != nullptr ? slider->value() : source->volume;
    source->volume = volume;
    // A disabled source is silent: its tune stops, and starts again when it is enabled.
    const bool on = volume > 0.0f;
    if (!on && source->enabled()) source->stop();
    const bool was_on = source->enabled();
    source->set_enabled(on);
    if (on && !was_on && source->play_on_awake) source->play();
  }
}

void menucode::ScreenChange(int no) { screenno = no; }

void menucode::onClick_btn(int levelno) {
  level_no = levelno;
  show(levelNextbtn, true);
  game::trace::event(engine(), "level_chosen", {game::trace::number("level", levelno)});
}

void menucode::NextLvlbtn() {
  screenno = kLoadingScreen;
  if (PellarController* ads = PellarController::Instance(scene())) ads->ShowInterstitialAd();
  invoke(&menucode::loadLevel, 3.0);
}

void menucode::left() { Weapon_num = Weapon_num - 1; }
void menucode::right() { Weapon_num = Weapon_num + 1; }

void menucode::BuyFunction() {
  engine::PrefsStore& prefs = engine().prefs();
  const int price = price_of(Weapon_num);
  const int balance = prefs.read_int(game::keys::kGameScore);
  auto report = [&](const char* event, int new_balance) {
    game::trace::event(engine(), event,
                       {game::trace::number("weapon", Weapon_num), game::trace::number("price", price),
                        game::trace::number("balance", new_balance)});
  };
  // A weapon already owned is not sold again, whatever calls this.
  if (Weapon_num == 0 || prefs.read_int(game::keys::weapon(Weapon_num)) == 1) return;
  if (balance < price) {
    show(Nums_Coin, true);
    invoke(&menucode::CoinSTrue, 2.0);
    report("purchase_refused", balance);
    return;
  }
  // The coins and the weapon reach the disk together or not at all: a crash between two
  // separate writes would take the coins and leave the weapon locked. A commit that fails
  // now keeps both values for this run and is retried (the save notice tells the player).
  const int left = game::coins_after(balance, -static_cast<std::int64_t>(price));
  const bool saved = prefs.write_ints({{game::keys::kGameScore, left}, {game::keys::weapon(Weapon_num), 1}});
  report(saved ? "weapon_bought" : "weapon_bought_unsaved", left);
}

void menucode::WeaponSelect() {
  if (PellarController* ads = PellarController::Instance(scene())) ads->ShowInterstitialAd();
  engine().prefs().write_int(game::keys::kSelectWeapon, Weapon_num);
  game::trace::event(engine(), "weapon_equipped", {game::trace::number("weapon", Weapon_num)});
  screenno = kHomeScreen;
}

void menucode::WeaponBacck() {
  Weapon_num = 0;
  screenno = kHomeScreen;
}

void menucode::goTOLevels() {
  if (PellarController* ads = PellarController::Instance(scene())) ads->ShowInterstitialAd();
  screenno = kLevelListScreen;
}

void menucode::watchVideo() {
  PellarController* ads = PellarController::Instance(scene());
  if (ads != nullptr && ads->ShowRewardedAd()) return;
  // No video to play (none on this platform, or none loaded yet): the player is told so, the
  // way a refused purchase is, and nothing is paid.
  show(noVideoNotice, true);
  invoke(&menucode::NoVideoOff, 2.0);
  game::trace::event(engine(), "video_unavailable", {});
}

void menucode::yes_to_Exit() { engine().platform().quit(); }

void menucode::btnsound() {
  if (engine::AudioSource* s = menuSound.get()) s->play_one_shot(btnclip, 1.0f);
}

void menucode::MoreGames() { engine().platform().open_url(MoreGamesAddress); }
void menucode::MarrowickGame() { engine().platform().open_url(MarrowickGameAddress); }
void menucode::fennowGame() { engine().platform().open_url(fennowGameAddress); }
void menucode::BrindleGame() { engine().platform().open_url(BrindleGameAddress); }
void menucode::TamselGame() { engine().platform().open_url(TamselGameAddress); }

void menucode::loadLevel() { engine().load_scene(game::kLevelSceneIndex); }
void menucode::CoinSTrue() { show(Nums_Coin, false); }
void menucode::NoVideoOff() { show(noVideoNotice, false); }
