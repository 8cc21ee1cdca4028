// The menu scene, frame by frame on the real scene: the start grant and the level-list request,
// the refresh, the level choice and start, the shop (browse, buy, refuse, equip), the sound,
// the store links and quitting.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/SaveNotice.hpp"
#include "game/content/menu_scene.hpp"
#include "game/StoredSettings.hpp"
#include "game/KeyboardFocus.hpp"
#include "game/content/scenes.hpp"
#include "game/content/weapon_content.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/statics.hpp"
#include "game/trace.hpp"
#include "menu_fixture.hpp"

namespace {

using test::Menu;
using test::shown;

// Runs the real menu scene in steps of 0.02 s, either touching buttons by name through the input
// or calling menucode directly, then reads the shown objects, the store, the mixer and the
// platform's records. Loading the scene adds the start grant in the first frame, so tests that
// need an exact balance write it after that frame, and tests of the start itself write the store
// before loading. Weapon_num and level_no are static; the Menu fixture resets them when it is
// built and when it goes. Later tests cover settings, keyboard use and the shop's numbers and
// turning model.
TEST(Menu, AFreshStoreShows5000LevelZeroOnlyAndWeaponZeroOwnedAtPriceZero) {
  Menu m;
  m.frames(1);
  // An empty store reads 0 and the start grant adds 5000.
  EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), 5000);
  EXPECT_EQ(m.coin_text(), "5000");
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
  ASSERT_EQ(m.menu().level.size(), 8u);
  for (std::size_t i = 0; i < m.menu().level.size(); ++i) {
    EXPECT_EQ(m.menu().level[i].get()->interactable, i == 0) << "level " << i;
  }
  EXPECT_EQ(menucode::Weapon_num, 0);
  EXPECT_EQ(m.menu().pricebar.get()->text, "0");
  EXPECT_TRUE(shown(m.menu().Weapon[0]));
  for (int w = 1; w <= 10; ++w) EXPECT_FALSE(shown(m.menu().Weapon[static_cast<std::size_t>(w)])) << w;
  EXPECT_TRUE(shown(m.menu().nextButonOn));
  EXPECT_FALSE(shown(m.menu().buyBtn));
  EXPECT_FALSE(shown(m.menu().lockImage));
  EXPECT_FALSE(shown(m.menu().priceBar));
  EXPECT_FALSE(shown(m.menu().levelNextbtn));
}

TEST(Menu, UnlockedLevelsAreEnabledAndALockedOneIgnoresATouch) {
  Menu m;
  // The scene is loaded but no frame has run yet, so the first frame already sees the unlocked
  // level.
  m.prefs.write_int(game::keys::lock(2), 1);
  m.frames(1);
  m.tap("Play");
  EXPECT_EQ(m.shown_screen(), menucode::kLevelListScreen);
  EXPECT_TRUE(m.menu().level[2].get()->interactable);
  EXPECT_FALSE(m.menu().level[1].get()->interactable);
  // The tap helper looks for an active object, not an interactable one, so the finger really lands
  // on the locked card and it is the button that ignores it.
  m.tap("Level1");
  EXPECT_FALSE(shown(m.menu().levelNextbtn));
  m.tap("Level2");
  EXPECT_EQ(menucode::level_no, 2);
  EXPECT_TRUE(shown(m.menu().levelNextbtn));
}

TEST(Menu, StartShowsTheLoadingScreenAndLoadsTheLevelThreeSecondsLater) {
  Menu m;
  m.frames(1);
  m.tap("Play");
  m.tap("Level0");
  m.tap("Start");
  EXPECT_EQ(m.shown_screen(), menucode::kLoadingScreen);
  // 2.9 s and then 0.2 s bracket the three-second delay: at 2.9 s the menu is still the active
  // scene, at 3.1 s the level is.
  m.seconds(2.9);
  EXPECT_EQ(m.engine.active_build_index(), game::kMenuSceneIndex);
  m.seconds(0.2);
  EXPECT_EQ(m.engine.active_build_index(), game::kLevelSceneIndex);
}

TEST(Menu, TheMenuRunsAtNormalSpeedWhateverTheLevelLeft) {
  // The scene is not loaded by the fixture here, so that the clock can be stopped first, as a
  // level might leave it. If the menu kept that scale, the delayed start below would never come
  // due.
  Menu m(nullptr, false);
  m.engine.clock().set_time_scale(0.0);  // key 5 in the last level
  m.engine.load_scene(game::kMenuSceneIndex);
  m.frames(1);
  m.tap("Play");
  m.tap("Level0");
  m.tap("Start");
  m.seconds(3.1);
  EXPECT_EQ(m.engine.active_build_index(), game::kLevelSceneIndex);
}

TEST(Menu, APurchaseNeedsABalanceOfAtLeastThePrice) {
  struct Case {
    int balance;
    int weapon;
    bool bought;
  };
  // 150 and 1500 are exactly the prices of weapons 1 and 10, and 1499 is one coin short, so the
  // pairs pin down that an equal balance is enough.
  const Case cases[] = {{150, 1, true}, {100, 1, false}, {1500, 10, true}, {1499, 10, false}, {5000, 3, true}};
  for (const Case& c : cases) {
    Menu m;
    m.frames(1);
    // Written after the first frame; written earlier, the balance would be raised by the 5000 of
    // the start grant.
    m.prefs.write_int(game::keys::kGameScore, c.balance);
    menucode::Weapon_num = c.weapon;
    m.frames(1);
    EXPECT_TRUE(shown(m.menu().buyBtn));
    EXPECT_TRUE(shown(m.menu().lockImage));
    EXPECT_EQ(m.menu().pricebar.get()->text, std::to_string(c.weapon * 150));
    m.menu().BuyFunction();
    m.frames(1);
    // The price is 150 times the weapon's number: weapon 3 costs 450, so 5000 becomes 4550.
    const int price = c.weapon * 150;
    EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), c.bought ? c.balance - price : c.balance) << c.balance;
    EXPECT_EQ(m.prefs.read_int(game::keys::weapon(c.weapon)), c.bought ? 1 : 0) << c.balance;
    EXPECT_EQ(shown(m.menu().Nums_Coin), !c.bought) << c.balance;
    EXPECT_EQ(shown(m.menu().nextButonOn), c.bought);
    EXPECT_EQ(shown(m.menu().buyBtn), !c.bought);
    EXPECT_EQ(m.coin_text(), std::to_string(m.prefs.read_int(game::keys::kGameScore)));
  }
}

TEST(Menu, ARefusedPurchaseShowsTheNoticeForTwoSecondsAndChangesNothing) {
  Menu m;
  m.frames(1);
  m.prefs.write_int(game::keys::kGameScore, 100);
  menucode::Weapon_num = 1;
  m.frames(1);
  // Comparing write counts also catches a refusal that stores the same values again, which reading
  // the balance would not show.
  const int writes = m.memory.write_count();
  m.menu().BuyFunction();
  EXPECT_EQ(m.memory.write_count(), writes);
  // 1.98 s is 99 frames and the two further frames make 2.02 s, so the notice is seen just before
  // and just after its two seconds.
  m.seconds(1.98);
  EXPECT_TRUE(shown(m.menu().Nums_Coin));
  m.frames(2);
  EXPECT_FALSE(shown(m.menu().Nums_Coin));
  EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), 100);
}

TEST(Menu, TwoRefusedPurchasesOneSecondApartHideTheNoticeTwoSecondsAfterTheFirst) {
  Menu m;
  m.frames(1);
  m.prefs.write_int(game::keys::kGameScore, 100);
  menucode::Weapon_num = 2;
  m.frames(1);
  m.menu().BuyFunction();
  m.seconds(1.0);
  m.menu().BuyFunction();
  // The refusals come at 0 s and 1 s. The notice is still up at 1.98 s and gone at 2.02 s; a timer
  // restarted by the second refusal would have held it until 3 s. The last check, at 3.52 s, lies
  // past the second hide as well.
  m.seconds(0.98);
  EXPECT_TRUE(shown(m.menu().Nums_Coin));
  m.frames(2);
  EXPECT_FALSE(shown(m.menu().Nums_Coin)) << "the second refusal does not extend the notice";
  m.seconds(1.5);
  EXPECT_FALSE(shown(m.menu().Nums_Coin));
}

TEST(Menu, TheArrowsHideAtTheFirstAndTheLastWeapon) {
  Menu m;
  m.frames(1);
  m.menu().ScreenChange(game::kShopScreen);
  m.frames(1);
  EXPECT_FALSE(shown(m.menu().left_btn));
  EXPECT_TRUE(shown(m.menu().right_btn));
  // Ten steps lead from weapon 0 to weapon 10. The tap helper reports a failure when no shown
  // button has the name, so the right arrow must stay up until the last step.
  for (int i = 0; i < 10; ++i) m.tap("Right");
  EXPECT_EQ(menucode::Weapon_num, 10);
  EXPECT_TRUE(shown(m.menu().left_btn));
  EXPECT_FALSE(shown(m.menu().right_btn));
  EXPECT_EQ(m.menu().pricebar.get()->text, "1500");
  EXPECT_TRUE(shown(m.menu().Weapon[10]));
  m.tap("Left");
  EXPECT_EQ(menucode::Weapon_num, 9);
  EXPECT_TRUE(shown(m.menu().right_btn));
}

TEST(Menu, SelectEquipsTheShownWeaponAndBackForgetsIt) {
  Menu m;
  m.frames(1);
  // The weapon has to be owned, since the shop offers Select only for an owned one.
  m.prefs.write_int(game::keys::weapon(4), 1);
  m.menu().ScreenChange(game::kShopScreen);
  menucode::Weapon_num = 4;
  m.frames(1);
  m.tap("Select");
  EXPECT_EQ(m.prefs.read_int(game::keys::kSelectWeapon), 4);
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
  EXPECT_EQ(menucode::Weapon_num, 4) << "select keeps the browsed weapon";
  // Going into the shop and back resets the browsed weapon to 0 but leaves the stored choice at 4:
  // browsing and equipping are separate values.
  m.tap("Shop");
  m.tap("Back");
  EXPECT_EQ(menucode::Weapon_num, 0);
  EXPECT_EQ(m.prefs.read_int(game::keys::kSelectWeapon), 4);
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
}

TEST(Menu, ALevelListRequestOpensTheListOnceAndIsReset) {
  // The request must be in the store before the menu starts, so the load waits until it is
  // written.
  Menu m(nullptr, false);
  m.prefs.write_int(game::keys::kLevelSelection, 1);
  m.engine.load_scene(game::kMenuSceneIndex);
  m.frames(1);
  EXPECT_EQ(m.shown_screen(), menucode::kLevelListScreen);
  EXPECT_EQ(m.prefs.read_int(game::keys::kLevelSelection), 0);
  // The second load finds the request already set back to 0 and opens the home screen.
  m.engine.load_scene(game::kMenuSceneIndex);
  m.frames(1);
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
}

TEST(Menu, EveryStartOfTheMenuAdds5000Coins) {
  Menu m;
  m.frames(1);
  for (int start = 2; start <= 4; ++start) {
    // Every load counts as a start, even within one run: the second gives 10000, the third 15000,
    // the fourth 20000.
    m.engine.load_scene(game::kMenuSceneIndex);
    m.frames(1);
    EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), 5000 * start);
  }
}

TEST(Menu, TheStartGrantStopsAtTheLargestBalanceInsteadOfWrappingRound) {
  Menu m(nullptr, false);
  // 2147480000 + 5000 would be 1353 above the largest 32-bit signed value, so the sum has to be
  // limited before it is stored.
  m.prefs.write_int(game::keys::kGameScore, 2'147'480'000);
  m.engine.load_scene(game::kMenuSceneIndex);
  m.frames(1);
  EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), 2'147'483'647);
}

TEST(Menu, ACoinChangeShowsInTheNextFrame) {
  Menu m;
  m.frames(1);
  // The store is written behind the menu's back; the text follows because the menu reads the
  // balance again each frame.
  m.prefs.write_int(game::keys::kGameScore, 777);
  m.frames(1);
  EXPECT_EQ(m.coin_text(), "777");
}

TEST(Menu, TheSliderDrivesTheMenuSound) {
  Menu m;
  m.frames(1);
  engine::AudioSource& sound = *m.menu().menuSound.get();
  EXPECT_TRUE(sound.enabled());
  EXPECT_TRUE(sound.is_playing()) << "the menu tune";
  m.menu().Sound_slider.get()->set_value(0.0f);
  m.frames(1);
  EXPECT_FALSE(sound.enabled());
  EXPECT_FALSE(sound.is_playing());
  // Taken after the sound went off, so that the next tap's effect can be told from plays made
  // earlier.
  const std::size_t plays = m.mixer.plays().size();
  m.tap("Shop");
  EXPECT_EQ(m.mixer.plays().size(), plays) << "a silent menu plays no click";
  m.menu().Sound_slider.get()->set_value(0.4f);
  m.frames(1);
  EXPECT_TRUE(sound.enabled());
  EXPECT_TRUE(sound.is_playing());
  EXPECT_FLOAT_EQ(sound.volume, 0.4f);
}

TEST(Menu, TheMenuPlaysItsOwnCalmLoopUnderItsClicks) {
  Menu m;
  m.frames(1);
  const engine::AudioSource& sound = *m.menu().menuSound.get();
  EXPECT_EQ(sound.clip, engine::synth::music(engine::synth::Mood::menu)) << "the menu's mood, not the level's";
  EXPECT_NE(sound.clip, engine::synth::music(engine::synth::Mood::level));
  EXPECT_TRUE(sound.loop);
  EXPECT_TRUE(sound.is_playing());
  m.tap("Shop");
  // -1 stands for a sound that was not found, so the checks above 0 fail for a missing play as
  // well as for a silent one. The one_shot flag separates the loop from the clicks.
  float music_volume = -1.0f;
  float click_volume = -1.0f;
  for (const engine::PlayRecord& p : m.mixer.plays()) {
    if (p.clip == "music_menu" && !p.one_shot) music_volume = p.volume;
    if (p.clip == "click" && p.one_shot) click_volume = p.volume;
  }
  ASSERT_GT(music_volume, 0.0f) << "the loop was played";
  ASSERT_GT(click_volume, 0.0f) << "the click was played";
  EXPECT_LT(music_volume, 0.5f * click_volume) << "a click cuts through the music";
}

TEST(Menu, TheStoreLinksOpenTheirAddressesAndQuitAsksFirst) {
  Menu m;
  m.frames(1);
  for (const char* name : {"MoreGames", "MarrowickGame", "fennowGame", "BrindleGame", "TamselGame"}) m.tap(name);
  const menucode& menu = m.menu();
  // The expected addresses stand in the order of the taps, so a button wired to another button's
  // address fails too.
  const std::vector<std::string> expected = {menu.MoreGamesAddress, menu.MarrowickGameAddress, menu.fennowGameAddress,
                                             menu.BrindleGameAddress, menu.TamselGameAddress};
  EXPECT_EQ(m.platform.opened(), expected);
  m.tap("Quit");
  EXPECT_FALSE(m.platform.quit_requested());
  m.tap("QuitNo");
  EXPECT_FALSE(m.platform.quit_requested());
  m.tap("Quit");
  m.tap("QuitYes");
  EXPECT_TRUE(m.platform.quit_requested());
}

TEST(Menu, WatchVideoIsWiredAndDoesNothingYet) {
  Menu m;
  m.frames(1);
  m.tap("WatchVideo");
  EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), 5000);
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
}

TEST(Menu, TheTraceReportsScreensPurchasesRefusalsAndTheEquippedWeapon) {
  std::vector<std::string> lines;
  // The sink keeps a reference to `lines`, so it has to be removed before the test returns; the
  // Menu lives in an inner block and is gone by then.
  game::trace::set_sink([&](const std::string& l) { lines.push_back(l); });
  {
    Menu m;
    m.frames(1);
    // With 200 coins the first weapon, at 150, is bought and leaves 50; the second, at 300, is
    // refused. Left then returns to weapon 1, which is owned and can be selected.
    m.prefs.write_int(game::keys::kGameScore, 200);
    m.tap("Shop");
    m.tap("Right");
    m.tap("Buy");
    m.tap("Right");
    m.tap("Buy");
    m.tap("Left");
    m.tap("Select");
  }
  game::trace::set_sink({});
  auto has = [&](const std::string& part) {
    for (const std::string& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("\"event\":\"menu_screen_shown\",\"screen\":0"));
  EXPECT_TRUE(has("\"event\":\"menu_screen_shown\",\"screen\":6"));
  EXPECT_TRUE(has("\"event\":\"weapon_bought\",\"weapon\":1,\"price\":150,\"balance\":50"));
  EXPECT_TRUE(has("\"event\":\"purchase_refused\",\"weapon\":2,\"price\":300,\"balance\":50"));
  EXPECT_TRUE(has("\"event\":\"weapon_equipped\",\"weapon\":1"));
}

// A purchase the store cannot save reaches the disk whole or not at all: never the coins
// taken without the weapon. For the run both show, the notice says so, and the retry saves both.
TEST(Menu, APurchaseThatTheStoreCannotSaveReachesTheDiskWholeOrNotAtAll) {
  std::vector<std::string> lines;
  game::trace::set_sink([&](const std::string& l) { lines.push_back(l); });
  // The log sink is global, so the test puts the usual one back with reset_sink when the failing
  // saves are over.
  engine::log::set_sink({});
  Menu m;
  m.frames(1);
  menucode::Weapon_num = 1;
  m.menu().ScreenChange(game::kShopScreen);
  m.frames(1);
  // From here on saves fail while the values in memory still change. The two are read by different
  // routes: prefs gives what the run sees, saved_values what reached the disk.
  m.memory.set_failing(true);
  m.tap("Buy");
  // 40 frames are 0.8 s, time enough for the save to be tried and the notice to appear; the same
  // span later covers the retry.
  m.frames(40);
  EXPECT_EQ(m.prefs.read_int(game::keys::kGameScore), 4850);
  EXPECT_EQ(m.prefs.read_int(game::keys::weapon(1)), 1);
  // A key that was never saved reads as 0, which is what the unbought weapon must show.
  auto saved = [&](const std::string& key) {
    auto it = m.memory.saved_values().find(key);
    return it == m.memory.saved_values().end() ? 0 : it->second;
  };
  EXPECT_EQ(saved(game::keys::kGameScore), 5000) << "the disk keeps the balance before the purchase";
  EXPECT_EQ(saved(game::keys::weapon(1)), 0);
  const engine::Object* notice = m.engine.scene()->find_first<SaveNotice>()->panel.get();
  EXPECT_TRUE(notice != nullptr && notice->active_in_hierarchy()) << "the player is told";
  m.memory.set_failing(false);
  m.frames(40);
  // The retry needs no second purchase: once saving works again, the balance 5000 - 150 = 4850 and
  // the weapon both arrive.
  EXPECT_EQ(saved(game::keys::kGameScore), 4850);
  EXPECT_EQ(saved(game::keys::weapon(1)), 1);
  engine::log::reset_sink();
  game::trace::set_sink({});
  bool reported = false;
  for (const std::string& l : lines)
    reported |= l.find("\"event\":\"weapon_bought_unsaved\",\"weapon\":1") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace

namespace {

// Returns a reference and so cannot report a missing slider with null; it throws instead, which
// fails the running test with the name in the message.
engine::Slider& slider_named(Menu& m, const std::string& name) {
  for (engine::Slider* s : m.engine.scene()->find_all<engine::Slider>()) {
    if (s->object().name() == name) return *s;
  }
  throw std::runtime_error("no slider " + name);
}

TEST(MenuSettings, EveryChangeIsStoredAtOnceAndTheVolumeIsHeardAtOnce) {
  Menu m;
  m.frames(1);
  m.tap("Settings");
  EXPECT_EQ(m.shown_screen(), game::kSettingsScreen);
  // Counted after the screen was opened, so that the three idle frames below are measured alone.
  const int writes = m.memory.write_count();
  m.frames(3);
  EXPECT_EQ(m.memory.write_count(), writes) << "showing the settings writes nothing";
  // The setting is stored as a whole number, so the slider's 150.4 becomes 150.
  slider_named(m, "LookSlider").set_value(150.4f);
  EXPECT_EQ(m.prefs.read_int("LookSensitivity"), 150);
  slider_named(m, "FovSlider").set_value(75.0f);
  EXPECT_EQ(m.prefs.read_int(game::settings::kFieldOfView), 75);
  slider_named(m, "VolumeSlider").set_value(30.0f);
  // The store holds how much is taken off the full volume: 30 percent is kept as a cut of 70. An
  // unset key reads 0 and so means full volume.
  EXPECT_EQ(m.prefs.read_int(game::settings::kMasterVolumeCut), 70);
  EXPECT_FLOAT_EQ(m.mixer.master_volume(), 0.3f);
  m.tap("InvertToggle");
  EXPECT_EQ(m.prefs.read_int("InvertY"), 1);
  m.tap("FrameCapToggle");
  EXPECT_EQ(m.prefs.read_int(game::settings::kFrameCap), 30);
  m.tap("Back");
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
  // The menu sound slider is a thing apart: not stored, back at its scene value next time.
  m.menu().Sound_slider.get()->set_value(0.1f);
  // Loading the scene again builds a new slider, so the 0.1 set above would survive only if it had
  // been stored.
  m.engine.load_scene(game::kMenuSceneIndex);
  m.frames(1);
  EXPECT_FLOAT_EQ(m.menu().Sound_slider.get()->value(), game::MenuSettings::defaults().sound_volume);
}

TEST(MenuSettings, DamagedStoredSettingsReadAsTheirDefaults) {
  engine::MemoryPrefs prefs;
  // A value out of range gives the default, not the nearest limit: a field of view of 500 reads as
  // 60. The frame cap of 45 lies between the two valid-looking caps 30 and 60 and is still turned
  // into 60.
  prefs.write_int(game::settings::kFieldOfView, 500);
  prefs.write_int(game::settings::kMasterVolumeCut, -4);
  prefs.write_int(game::settings::kFrameCap, 45);
  prefs.write_int("LookSensitivity", -20);
  const game::settings::Values v = game::settings::read(prefs);
  EXPECT_EQ(v.field_of_view, 60);
  EXPECT_EQ(v.volume_percent, 100);
  EXPECT_EQ(v.frame_cap, 60);
  EXPECT_EQ(v.look_percent, 100);
}

}  // namespace

namespace {

// The key is down for one whole frame and up for the next, so each call is one separate press and
// takes 0.04 s of menu time.
void key(Menu& m, engine::Key k) {
  m.input.key_down(k);
  m.frames(1);
  m.input.key_up(k);
  m.frames(1);
}

// Finds the ring even while it is hidden, which is why the tests check active_self on the result
// rather than whether it is null.
engine::Object* ring(Menu& m) {
  for (engine::Canvas* c : m.engine.scene()->find_all<engine::Canvas>()) {
    if (engine::Object* r = c->object().find_child("FocusRing")) return r;
  }
  return nullptr;
}

// Gives an empty string when no canvas has a focused control, so a comparison with a name fails
// instead of following a null pointer.
std::string focused_name(Menu& m) {
  for (engine::Canvas* c : m.engine.scene()->find_all<engine::Canvas>()) {
    if (auto* f = c->object().get<game::KeyboardFocus>(); f != nullptr && f->focused() != nullptr)
      return f->focused()->name();
  }
  return "";
}

TEST(MenuKeys, TheArrowsMoveAVisibleFocusAndEnterPressesIt) {
  Menu m;
  m.frames(1);
  ASSERT_NE(ring(m), nullptr);
  EXPECT_FALSE(ring(m)->active_self());
  key(m, engine::Key::Down);  // the first key shows the focus
  EXPECT_EQ(focused_name(m), "Play");
  EXPECT_TRUE(ring(m)->active_self());
  key(m, engine::Key::Down);
  EXPECT_EQ(focused_name(m), "Shop");
  key(m, engine::Key::Return);
  EXPECT_EQ(m.shown_screen(), game::kShopScreen);
  key(m, engine::Key::Tab);  // a new screen: the focus starts on its first control
  EXPECT_EQ(focused_name(m), "Back");
  key(m, engine::Key::Escape);
  EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
  // Mouse or touch hide the ring again.
  m.input.pointer_button(engine::PointerButton::Left, true);
  // The button is held for a frame and released for a frame, so the check covers a complete click.
  m.frames(1);
  m.input.pointer_button(engine::PointerButton::Left, false);
  m.frames(1);
  EXPECT_FALSE(ring(m)->active_self());
}

TEST(MenuKeys, ALevelCanBeChosenAndStartedWithTheKeysAlone) {
  Menu m;
  // Levels 0 and 1 are open, so Right from the first card has exactly one other card that can take
  // the focus.
  m.prefs.write_int(game::keys::lock(1), 1);
  m.frames(1);
  key(m, engine::Key::Down);
  key(m, engine::Key::Return);  // PLAY
  ASSERT_EQ(m.shown_screen(), menucode::kLevelListScreen);
  key(m, engine::Key::Down);   // shows the focus on BACK
  key(m, engine::Key::Down);   // the first row of cards
  key(m, engine::Key::Right);  // the next unlocked card; the locked ones take no focus
  EXPECT_EQ(focused_name(m), "Level1");
  key(m, engine::Key::Return);
  EXPECT_EQ(menucode::level_no, 1);
  key(m, engine::Key::Down);
  EXPECT_EQ(focused_name(m), "Start");
  key(m, engine::Key::Return);
  EXPECT_EQ(m.shown_screen(), menucode::kLoadingScreen);
}

// A phone's app is left by its home button, a web page by its tab: there the home screen has
// no QUIT, and Escape on it asks nothing.
TEST(MenuKeys, WhereThePlatformHasNoQuitTheHomeScreenHasNone) {
  for (const engine::PlatformKind kind : {engine::PlatformKind::android, engine::PlatformKind::ios}) {
    SCOPED_TRACE(std::string(engine::platform_kind_name(kind)));
    Menu m(nullptr, false);
    // The platform kind is set before the scene loads, so the menu already starts with it.
    m.platform.set_kind(kind);
    m.engine.load_scene(game::kMenuSceneIndex);
    m.frames(1);
    const engine::Object* quit = m.engine.scene()->find_object("Quit");
    // The button still exists on these platforms, only inactive; the null check keeps a renamed
    // object from passing as a hidden one.
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->active_in_hierarchy());
    key(m, engine::Key::Escape);
    EXPECT_FALSE(m.engine.scene()->find_object("QuitConfirm")->active_in_hierarchy()) << "no question";
    EXPECT_EQ(m.shown_screen(), menucode::kHomeScreen);
    EXPECT_FALSE(m.platform.quit_requested());
  }
  // The opposite case: without it, a menu that never shows the button would pass the loop above.
  Menu desktop;
  desktop.frames(1);
  EXPECT_TRUE(desktop.engine.scene()->find_object("Quit")->active_in_hierarchy()) << "the desktop has one";
}

TEST(MenuKeys, EscapeOnTheHomeScreenAsksBeforeQuitting) {
  Menu m;
  m.frames(1);
  key(m, engine::Key::Escape);
  key(m, engine::Key::Down);
  EXPECT_EQ(focused_name(m), "QuitYes");
  // Escape answers no here whatever has the focus: QuitYes is focused and still nothing quits.
  key(m, engine::Key::Escape);  // no
  EXPECT_FALSE(m.platform.quit_requested());
  key(m, engine::Key::Escape);
  key(m, engine::Key::Down);
  key(m, engine::Key::Return);
  EXPECT_TRUE(m.platform.quit_requested());
}

TEST(MenuKeys, LeftAndRightMoveAFocusedSlider) {
  Menu m;
  m.frames(1);
  const float before = m.menu().Sound_slider.get()->value();
  key(m, engine::Key::Down);
  // At most 16 presses of Tab, so a slider that cannot be reached ends in the failed check below
  // instead of an endless loop.
  for (int i = 0; i < 16 && focused_name(m) != "SoundSlider"; ++i) key(m, engine::Key::Tab);
  ASSERT_EQ(focused_name(m), "SoundSlider");
  key(m, engine::Key::Left);
  // One press moves the slider by 0.05; the small tolerance allows for float rounding.
  EXPECT_NEAR(m.menu().Sound_slider.get()->value(), before - 0.05f, 1e-5f);
}

}  // namespace

namespace {

// Every number the shop shows is the weapon's own: no two weapons read the same, each one up
// its class differs from the one before in a number a player feels, the bolt-actions show the
// strongest scopes, and a launcher shows its blast and rockets per load, not a bullet.
TEST(Shop, TheNumbersShownAreEachWeaponsOwnAndEachStepUpIsADifference) {
  Menu m;
  m.frames(1);
  m.menu().ScreenChange(game::kShopScreen);
  m.frames(1);
  const engine::Scene& scene = *m.engine.scene();
  // Follows object, label and text in turn and gives "(none)" if one is missing, so an absent row
  // shows up as a failed comparison with the expected stats rather than as a crash.
  const auto text_of = [&](const std::string& name) {
    const engine::Object* o = scene.find_object(name);
    o = o != nullptr ? o->find_child("Label") : nullptr;
    return o != nullptr && o->get<engine::Text>() != nullptr ? o->get<engine::Text>()->text : "(none)";
  };
  std::vector<std::string> seen;
  // The running maximum starts at the bottom and the running minimum at the top, so the first
  // weapon of each class replaces the start value.
  float best_rifle_scope = 0.0f;
  float weakest_bolt_scope = 1e9f;
  for (int w = 0; w < game::keys::kWeaponCount; ++w) {
    const game::WeaponSpec& weapon = game::weapon_spec(w);
    SCOPED_TRACE(weapon.name);
    std::string shown_numbers;
    for (int i = 0; i < game::kShopStatCount; ++i) {
      const std::string n = std::to_string(i);
      shown_numbers += text_of("StatName" + n) + "=" + text_of("StatValue" + n) + " ";
    }
    // The screen is compared with what shop_stats gives for the same weapon, so a row that still
    // shows the previous weapon's numbers is caught.
    const std::array<game::WeaponStat, game::kShopStatCount> expected = game::shop_stats(w);
    for (const game::WeaponStat& s : expected) {
      EXPECT_NE(shown_numbers.find(std::string(s.label) + "=" + s.value), std::string::npos) << shown_numbers;
      EXPECT_GT(s.fraction, 0.0f);
      EXPECT_LE(s.fraction, 1.0f);
    }
    const bool launcher = weapon.weapon_class == game::WeaponClass::rocket_launcher;
    EXPECT_EQ(shown_numbers.find("BLAST RADIUS") != std::string::npos, launcher) << shown_numbers;
    EXPECT_EQ(shown_numbers.find("ROCKETS PER LOAD") != std::string::npos, launcher) << shown_numbers;
    EXPECT_EQ(shown_numbers.find("FIRE RATE") != std::string::npos, !launcher) << shown_numbers;
    EXPECT_EQ(shown_numbers.find("FORCE"), std::string::npos) << shown_numbers;
    EXPECT_EQ(shown_numbers.find("SCOPE=NO"), std::string::npos) << "every weapon aims through a sight";
    for (const std::string& before : seen) EXPECT_NE(before, shown_numbers) << "two weapons read alike";
    // Only neighbours of the same class are compared; the first weapon of a new class has no step
    // to measure.
    if (w > 0 && game::weapon_spec(w - 1).weapon_class == weapon.weapon_class) {
      EXPECT_NE(seen.back(), shown_numbers);
      const std::array<game::WeaponStat, game::kShopStatCount> previous = game::shop_stats(w - 1);
      int better = 0;
      // A gain counts only when the bar grows by more than a twentieth: from 0.60 to 0.64 does not
      // count, to 0.66 does.
      for (int i = 0; i < game::kShopStatCount; ++i) better += expected[i].fraction > previous[i].fraction + 0.05f;
      EXPECT_GE(better, 1) << "a step up is felt";
    }
    if (weapon.weapon_class == game::WeaponClass::sniper)
      best_rifle_scope = std::max(best_rifle_scope, weapon.scope_magnification());
    if (weapon.weapon_class == game::WeaponClass::bolt_action)
      weakest_bolt_scope = std::min(weakest_bolt_scope, weapon.scope_magnification());
    seen.push_back(shown_numbers);
    // The right arrow is hidden at the last weapon, where a tap would be reported as a failure.
    if (w < game::keys::kWeaponCount - 1) m.tap("Right");
  }
  EXPECT_GT(weakest_bolt_scope, best_rifle_scope) << "the bolt-actions have the strongest scopes";
}

// The turning model stays between the arrows and between the weapon's name and its numbers,
// whichever way it faces, at every landscape screen shape.
TEST(Shop, TheTurningModelNeverCrossesTheArrowsOrTheTexts) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{2400, 1080}, Size{1920, 1080}, Size{1280, 720}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Menu m;
    m.engine.set_screen_size(size.w, size.h);
    m.frames(1);
    m.menu().ScreenChange(game::kShopScreen);
    m.frames(1);
    engine::Scene& s = *m.engine.scene();
    // Layout rectangles are in canvas units; multiplying by the canvas scale gives pixels, the
    // unit in which the model's points are computed below.
    const auto screen_rect = [&](const engine::Object* o) {
      const auto* rt = o->get<engine::RectTransform>();
      const engine::Rect r = rt->rect();
      return engine::Rect{r.min * rt->canvas()->scale(), r.max * rt->canvas()->scale()};
    };
    const engine::Rect left = screen_rect(m.menu().left_btn.get());
    const engine::Rect right = screen_rect(m.menu().right_btn.get());
    const engine::Rect above = screen_rect(s.find_object("WeaponKind"));
    const engine::Rect below = screen_rect(s.find_object("Stats"));
    for (int w = 0; w < game::keys::kWeaponCount; ++w) {
      SCOPED_TRACE(game::weapon_spec(w).name);
      // The limits start inside out, so the first projected point sets all four.
      float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
      // 30 steps of 0.5 s make 15 s for the turn, so the model is sampled every 12 degrees. The
      // limits gather over all steps and hold its widest reach.
      for (int step = 0; step < 30; ++step) {  // one whole turn
        m.seconds(0.5);
        const engine::Camera* camera = s.find_object("ShopCamera")->get<engine::Camera>();
        const glm::mat4 view = glm::inverse(camera->object().world_matrix());
        // Pixels per unit at a distance of 1, from the vertical field of view. The height alone
        // decides it, so a wider screen adds room at the sides without enlarging the model.
        const float k = 0.5f * static_cast<float>(size.h) / std::tan(glm::radians(camera->field_of_view * 0.5f));
        const engine::Object* display = s.find_object("WeaponDisplay" + std::to_string(w));
        ASSERT_TRUE(display->active_self());
        // A stack instead of recursion walks the whole display. Children are pushed before the
        // mesh check, so an object without a mesh of its own still leads to its parts.
        std::vector<const engine::Object*> open{display};
        while (!open.empty()) {
          const engine::Object* o = open.back();
          open.pop_back();
          for (std::size_t i = 0; i < o->child_count(); ++i) open.push_back(&o->child(i));
          const auto* r = o->get<engine::MeshRenderer>();
          if (r == nullptr || !r->mesh || !r->enabled()) continue;
          const engine::BoundingSphere b = engine::world_bounds(engine::bounds_of(*r->mesh), o->world_matrix());
          const glm::vec3 c = glm::vec3(view * glm::vec4(b.centre, 1.0f));
          // The whole sphere must lie ahead of the camera; otherwise the division by c.z below
          // could mirror the point or blow it up.
          ASSERT_GT(c.z, b.radius) << "in front of the camera";
          const float x = 0.5f * static_cast<float>(size.w) + c.x / c.z * k;
          // Screen y grows downwards while the camera's y grows upwards, hence the minus. A point
          // straight ahead lands in the middle of the screen.
          const float y = 0.5f * static_cast<float>(size.h) - c.y / c.z * k;
          // The vertices lie inside the sphere; its middle's projection is what the eye sees of it.
          min_x = std::min(min_x, x);
          max_x = std::max(max_x, x);
          min_y = std::min(min_y, y);
          max_y = std::max(max_y, y);
        }
      }
      EXPECT_GT(min_x, left.max.x) << "clear of the left arrow";
      EXPECT_LT(max_x, right.min.x) << "clear of the right arrow";
      EXPECT_GT(min_y, above.max.y) << "under the weapon's name";
      EXPECT_LT(max_y, below.min.y) << "above its numbers";
      // A model shrunk to a dot would clear every neighbour, so its sphere centres must also span
      // more than a quarter of the gap between the arrows.
      EXPECT_GT(max_x - min_x, 0.25f * (right.min.x - left.max.x)) << "and large enough to read";
      if (w < game::keys::kWeaponCount - 1) m.tap("Right");
    }
  }
}

}  // namespace
