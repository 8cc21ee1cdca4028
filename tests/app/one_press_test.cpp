// One tap is one action: two fingers, or the mouse and a finger, lifting off a button of the
// menu or of a level's result screen in the same frame give that button's effect once, on the
// real scenes with both simulated ad networks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_overlay.hpp"
#include "ads/ad_sdk.hpp"
#include "ads/video_sdk.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/Cleared.hpp"
#include "game/GamEPlaY.hpp"
#include "game/ads/ad_system.hpp"
#include "game/content/menu_scene.hpp"
#include "game/content/scenes.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/statics.hpp"
#include "game/trace.hpp"
#include "test_engine.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const ads::ScreenSize kScreen{.width_px = 1280, .height_px = 720, .px_per_dp = 2.0f};

enum class Pointers { two_touches, mouse_and_touch };

// The game as the app runs it on a phone: its scenes, both ad networks on the frames' time.
struct Game {
  std::vector<std::string> trace;  // outlives the engine
  test::TestEngine t;
  game::AdSystem* ads = nullptr;

  explicit Game(engine::PlatformKind platform = engine::PlatformKind::android,
                ads::NetworkProfile profile = ads::default_profile()) {
    game::reset_statics();
    game::trace::set_sink([this](const std::string& line) { trace.push_back(line); });
    t.engine.set_screen_size(1280, 720);
    t.platform.set_kind(platform);
    ads = &app::install_ads(t.engine, t.driver, t.platform, t.mixer,
                            {.profile = profile, .seed = 3, .manual_time = true, .muted = true});
    game::register_scenes(t.engine);
    t.engine.load_scene(game::kMenuSceneIndex);
    seconds(2.0);  // the networks start and their ads load
  }
  ~Game() {
    game::trace::set_sink({});
    game::reset_statics();
  }

  void seconds(double s) { t.frames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  int count(const std::string& event) const {
    int n = 0;
    for (const std::string& l : trace) n += l.find("\"event\":\"" + event + "\"") != std::string::npos ? 1 : 0;
    return n;
  }
  glm::vec2 centre_of(const std::string& name) {
    for (engine::Button* b : t.scene().find_all<engine::Button>()) {
      if (b->object().name() != name || !b->object().active_in_hierarchy()) continue;
      const auto* rt = b->object().get<engine::RectTransform>();
      return rt->rect().center() * rt->canvas()->scale();
    }
    ADD_FAILURE() << "no shown button named " << name;
    return {};
  }
  // Two pointers go down on the button in one frame and come up in the next, together.
  void tap_twice_at_once(const std::string& name, Pointers pointers) {
    const glm::vec2 at = centre_of(name);
    t.input.touch_down(1, at);
    if (pointers == Pointers::two_touches) {
      t.input.touch_down(2, at);
    } else {
      t.input.pointer_move(at);
      t.input.pointer_button(engine::PointerButton::Left, true);
    }
    t.frame(kFrame);
    t.input.touch_up(1, at);
    if (pointers == Pointers::two_touches) {
      t.input.touch_up(2, at);
    } else {
      t.input.pointer_button(engine::PointerButton::Left, false);
    }
    t.frame(kFrame);
  }
  // Lets whatever full-screen ad shows run out, and closes it.
  void close_ads() {
    for (int i = 0; i < 20 * 60 && ads->full_screen_showing(); ++i) {
      auto first = ads->sdk().full_screen(kScreen);
      if (first && first->close_offered) ads->sdk().press(ads::FullScreenControl::close);
      auto second = ads->video().full_screen(kScreen);
      if (second && second->close_offered) ads->video().press(ads::FullScreenControl::close);
      t.frame(kFrame);
    }
  }
  // The level, played to its cleared screen with its Restart, Menu and Next buttons.
  void clear_a_level() {
    t.engine.load_scene(game::kLevelSceneIndex);
    t.frame(kFrame);
    t.scene().find_first<Cleared>()->finalcount = 0;
    seconds(5.0);
    ASSERT_EQ(t.scene().find_first<GamEPlaY>()->screenNo, GamEPlaY::kClearedScreen);
  }
};

TEST(OnePress, EveryButtonGivesItsEffectOnceWhateverNumberOfPointersLiftOffIt) {
  enum class Effect { purchase, full_screen_ad, scene_load };
  struct Case {
    const char* button;  // as the player sees it
    const char* object;  // the button's object
    Effect effect;
    void (*prepare)(Game&);
  };
  const Case cases[] = {
      {"BUY", "Buy", Effect::purchase,
       [](Game& g) {
         g.t.scene().find_first<menucode>()->ScreenChange(game::kShopScreen);
         menucode::Weapon_num = 1;
         g.t.frame(kFrame);
       }},
      {"SELECT", "Select", Effect::full_screen_ad,
       [](Game& g) {
         g.t.scene().find_first<menucode>()->ScreenChange(game::kShopScreen);
         g.t.frame(kFrame);
       }},
      {"FREE COINS", "WatchVideo", Effect::full_screen_ad, [](Game&) {}},
      {"START", "Start", Effect::scene_load,
       [](Game& g) {
         g.t.scene().find_first<menucode>()->goTOLevels();
         g.close_ads();
         g.t.scene().find_first<menucode>()->onClick_btn(0);
         g.t.frame(kFrame);
       }},
      {"NEXT", "Next", Effect::scene_load, [](Game& g) { g.clear_a_level(); }},
      {"RESTART", "Restart", Effect::scene_load, [](Game& g) { g.clear_a_level(); }},
      {"MENU", "Menu", Effect::scene_load, [](Game& g) { g.clear_a_level(); }},
  };
  for (const Case& c : cases) {
    for (Pointers pointers : {Pointers::two_touches, Pointers::mouse_and_touch}) {
      SCOPED_TRACE(std::string(c.button) + (pointers == Pointers::two_touches ? ", two touches" : ", mouse and touch"));
      Game g;
      c.prepare(g);
      const int ads_before = g.count("ad_shown");
      const int coins_before = g.t.prefs.read_int(game::keys::kGameScore);
      g.tap_twice_at_once(c.object, pointers);
      const std::uint64_t loads_before = g.t.engine.scene_loads();
      g.close_ads();
      g.seconds(4.0);  // past the loading screens' 3 s
      switch (c.effect) {
        case Effect::purchase:
          EXPECT_EQ(g.count("weapon_bought"), 1);
          EXPECT_EQ(g.t.prefs.read_int(game::keys::kGameScore), coins_before - 150);
          break;
        case Effect::full_screen_ad: EXPECT_EQ(g.count("ad_shown"), ads_before + 1); break;
        case Effect::scene_load:
          EXPECT_EQ(g.count("ad_shown"), ads_before + 1);
          EXPECT_EQ(g.t.engine.scene_loads(), loads_before + 1);
          break;
      }
    }
  }
}

// The rules under the buttons hold whatever calls them: a second show while one full-screen ad
// covers the screen does nothing, and an owned weapon is not sold again.
TEST(OnePress, ASecondFullScreenAdAndASecondPurchaseOfOneWeaponDoNothing) {
  Game g;
  menucode& menu = *g.t.scene().find_first<menucode>();
  struct Case {
    const char* what;
    void (*ask)(menucode&);
  };
  const Case cases[] = {{"rewarded video", [](menucode& m) { m.watchVideo(); }},
                        {"interstitial", [](menucode& m) { m.WeaponSelect(); }},
                        {"level list", [](menucode& m) { m.goTOLevels(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = g.count("ad_shown");
    c.ask(menu);
    c.ask(menu);
    g.t.frame(kFrame);
    EXPECT_EQ(g.count("ad_shown"), before + 1);
    g.close_ads();
    g.seconds(1.0);  // the next ads load
  }
  menucode::Weapon_num = 2;
  g.t.prefs.write_int(game::keys::kGameScore, 1000);
  menu.BuyFunction();
  menu.BuyFunction();
  EXPECT_EQ(g.t.prefs.read_int(game::keys::kGameScore), 700);
  EXPECT_EQ(g.count("weapon_bought"), 1);
}

// FREE COINS never does nothing: where no rewarded video can play (the desktop has none), the
// tap shows the notice for 2 s, as a refused purchase does, traces it and pays nothing.
TEST(OnePress, FreeCoinsWithoutAVideoSaysSoForTwoSecondsAndPaysNothing) {
  struct Case {
    const char* what;
    engine::PlatformKind platform;
    const char* ads;
  };
  for (const Case& c : {Case{"the desktop", engine::PlatformKind::other, "always"},
                        Case{"a phone whose networks fill nothing", engine::PlatformKind::android, "never"}}) {
    SCOPED_TRACE(c.what);
    Game g(c.platform, ads::parse_network_profile(c.ads).value());
    const int coins = g.t.prefs.read_int(game::keys::kGameScore);
    engine::Object* notice = g.t.scene().find_object("NoVideo");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->active_self());
    g.tap_twice_at_once("WatchVideo", Pointers::two_touches);
    EXPECT_TRUE(notice->active_self());
    EXPECT_FALSE(g.ads->full_screen_showing());
    EXPECT_EQ(g.count("video_unavailable"), 1);
    g.seconds(1.9);
    EXPECT_TRUE(notice->active_self());
    g.seconds(0.2);
    EXPECT_FALSE(notice->active_self());
    g.seconds(30.0);
    EXPECT_EQ(g.t.prefs.read_int(game::keys::kGameScore), coins);
    EXPECT_EQ(g.count("ad_reward_paid"), 0);
  }
}

}  // namespace
