/*
 * Runs a level from the chosen variant to its end, with one entry of GameScreen shown at a time
 * through gamescren. awake settles the level number before start derives the enemy power from it;
 * update then turns raised flags into short notices and watches the power bar for the loss.
 * Endings go in two steps, a screen at once and an invoke that finishes the job seconds later: a
 * loss reaches the failed screen, while restart, menu and next load a scene. A win comes from
 * Cleared, which shows the interlude and later calls clear.
 */
#include "game/GamEPlaY.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/widgets.hpp"
#include "game/PellarController.hpp"
#include "game/build_indices.hpp"
#include "game/coins.hpp"
#include "game/gunHandler.hpp"
#include "game/jumpScript.hpp"
#include "game/saved_progress.hpp"
#include "game/signals.hpp"
#include "game/stored_index.hpp"
#include "game/trace.hpp"

// The level reads the menu's choices through the shared signals, not through the menu.
using menucode = game::signals::menucode;

void GamEPlaY::show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) object->set_active(shown);
}

void GamEPlaY::awake() {
  if (PellarController* ads = PellarController::Instance(scene())) ads->RequestBannerAd();
  headshot = false;
  // A level number without a variant would start a level with no map and no player: play
  // level 0 instead, and let the power, the boss notice and the unlock follow it.
  if (!levels.empty()) {
    menucode::level_no = game::index_or_first(menucode::level_no, static_cast<int>(levels.size()),
                                              "the chosen level number");
  }
  // Needs the corrected level_no: an index outside the list would match no entry and hide every
  // variant.
  for (std::size_t i = 0; i < levels.size(); ++i) show(levels[i], static_cast<int>(i) == menucode::level_no);
  show(Zom_bossTextshow, menucode::level_no >= 4);
}

void GamEPlaY::start() {
  // Grows by 20 a level: level 0 gives 60, level 3 gives 60 + 600 / 10 = 120.
  PowerEnemy = 60 + (menucode::level_no * 200) / 10;
  wave_bool = false;
  show(wave_txt, false);
  show(DamageScreen, false);
  show(Headshot, false);
  indexnum = engine().active_build_index();
  stopDie = 0;
  if (engine::Image* bar = powerbar.get()) bar->set_fill_amount(1.0f);
  gamescren(kPlayScreen);
}

// The amount is added to the bar's fraction, so a negative one drains it; update takes an empty
// bar as the loss.
void GamEPlaY::change_power(float amount) {
  if (engine::Image* bar = powerbar.get()) bar->set_fill_amount(bar->fill_amount() + amount);
}

void GamEPlaY::gamescren(int no) {
  screenNo = no;
  for (std::size_t i = 0; i < GameScreen.size(); ++i) show(GameScreen[i], static_cast<int>(i) == no);
  if (no != kPlayScreen) {
    gunHandler::fire = false;  // a press the weapon has not acted on does not survive the switch
    show(minimap, false);
  } else {
    show(minimap, true);
  }
  game::trace::event(engine(), "screen_shown", {game::trace::number("screen", no)});
}

void GamEPlaY::update() {
  // Each flag is lowered as it is served, so one raise shows its notice once and queues one hide.
  if (wave_bool) {
    show(wave_txt, true);
    wave_bool = false;
    invoke(&GamEPlaY::wavefalse, 1.5);
  }
  if (damgescrn) {
    show(DamageScreen, true);
    invoke(&GamEPlaY::DamageStop, 0.25);
    damgescrn = false;
  }
  if (headshot) {
    show(Headshot, true);
    invoke(&GamEPlaY::hadshotfalse, 0.5);
    headshot = false;
  }
  if (engine::Text* coins = coinbar.get()) coins->text = std::to_string(engine().prefs().read_int(game::keys::kGameScore));
  const engine::Image* bar = powerbar.get();
  // stopDie latches the loss: the bar can stay empty until change runs, and without the latch each
  // frame would replay the sound and queue another change.
  if (bar != nullptr && bar->fill_amount() <= 0.0f && stopDie == 0) {
    gamescren(kInterludeScreen);
    if (jumpScript* body = scene().find_first<jumpScript>()) body->failedSound();
    jumpScript::die = true;
    invoke(&GamEPlaY::change, 4.0);
    stopDie = 1;
    game::trace::event(engine(), "level_lost", {game::trace::number("level", menucode::level_no)});
  }
}

void GamEPlaY::Restartonclick() {
  if (PellarController* ads = PellarController::Instance(scene())) ads->ShowInterstitialAd();
  gamescren(kLoadingScreen);
  invoke(&GamEPlaY::loadLevel, 3.0);
}

void GamEPlaY::loadmenu() {
  if (PellarController* ads = PellarController::Instance(scene())) ads->ShowInterstitialAd();
  engine().prefs().write_int(game::keys::kLevelSelection, 0);
  gamescren(kLoadingScreen);
  invoke(&GamEPlaY::Loadmenu, 3.0);
}

void GamEPlaY::next() {
  if (PellarController* ads = PellarController::Instance(scene())) ads->ShowInterstitialAd();
  // A stored 1 opens the menu on its level list, where loadmenu's 0 opens the home screen.
  engine().prefs().write_int(game::keys::kLevelSelection, 1);
  gamescren(kLoadingScreen);
  invoke(&GamEPlaY::Loadmenu, 3.0);
}

void GamEPlaY::clear() {
  gamescren(kClearedScreen);
  engine::PrefsStore& prefs = engine().prefs();
  // Unlocks the level after this one: clearing level 2 writes 1 under the key for 3.
  prefs.write_int(game::keys::lock(menucode::level_no + 1), 1);
  game::add_coins(prefs, 100);
  game::trace::event(engine(), "level_cleared", {game::trace::number("level", menucode::level_no)});
}

void GamEPlaY::btnsound() {
  if (engine::AudioSource* s = gameplaySound.get()) s->play_one_shot(btnclip, 1.0f);
}

void GamEPlaY::MarrowickGame() { engine().platform().open_url(MarrowickGameAddress); }
void GamEPlaY::fennowGame() { engine().platform().open_url(fennowGameAddress); }
void GamEPlaY::BrindleGame() { engine().platform().open_url(BrindleGameAddress); }
void GamEPlaY::TamselGame() { engine().platform().open_url(TamselGameAddress); }

void GamEPlaY::wavefalse() { show(wave_txt, false); }
void GamEPlaY::hadshotfalse() { show(Headshot, false); }
void GamEPlaY::DamageStop() { show(DamageScreen, false); }
void GamEPlaY::change() { gamescren(kFailedScreen); }
// Reloads the scene whose index start recorded.
void GamEPlaY::loadLevel() { engine().load_scene(indexnum); }
void GamEPlaY::Loadmenu() { engine().load_scene(game::kMenuSceneIndex); }
