// The level's HUD on every screen shape: on the play screen and on both result screens, no
// two controls overlap and none leaves the screen (or, on a notched phone, its safe area).
// The same for the settings screen's two pages (the settings, the key bindings mid-choice), in
// the menu and over the pause.
// Under a banner at the top (a phone), the play screen and the four menu screens step down
// and still hold.
// The layout is computed by the UI's rects alone; nothing is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads/banner.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/canvas.hpp"
#include "game/KeyBindings.hpp"
#include "game/PauseOverlay.hpp"
#include "game/content/menu_scene.hpp"
#include "level_fixture.hpp"
#include "menu_fixture.hpp"

namespace {

using engine::Rect;

struct Screen {
  int width, height;
  float safe;  // the inset on each long side, a fraction of the width
  const char* shape;
};

constexpr Screen kScreens[] = {
    {2400, 1080, 0.03f, "20:9 phone, notch"},
    {2340, 1080, 0.03f, "19.5:9 phone, notch"},
    {1920, 1080, 0.0f, "16:9"},
    {1280, 720, 0.0f, "16:9 small"},
    {1024, 768, 0.0f, "4:3 tablet"},
    {1080, 1920, 0.0f, "portrait window"},
    {1080, 2400, 0.0f, "portrait phone"},
};

struct Control {
  std::string name;
  Rect rect;
};

// Holds the banner where the ad network puts it at the top of this screen (a phone is about
// 360 dp high) for as long as it lives, and gives it in canvas units.
struct TopBanner {
  ads::PixelRect px;
  explicit TopBanner(const Screen& s) {
    const ads::ScreenSize screen{s.width, s.height, std::max(1.0f, std::min(s.width, s.height) / 360.0f)};
    px = ads::banner_rect(ads::BannerDef{.position = ads::BannerPosition::top}, screen);
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    engine::Canvas::set_overlays({{px.x / w, px.y / h, (px.x + px.width) / w, (px.y + px.height) / h}});
  }
  ~TopBanner() { engine::Canvas::set_overlays({}); }
  Control in(float scale) const {
    return {"banner", Rect{glm::vec2(px.x, px.y) / scale, glm::vec2(px.x + px.width, px.y + px.height) / scale}};
  }
};

bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const Rect& inner, const Rect& outer) {
  constexpr float e = 0.01f;
  return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e && inner.max.x <= outer.max.x + e &&
         inner.max.y <= outer.max.y + e;
}

float gap(const Rect& a, const Rect& b) {
  const float dx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
  const float dy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
  return std::max(dx, dy);
}

struct Hud : test::Level {
  explicit Hud(const Screen& s) : Level(4) {  // a boss level: the boss notice shows too
    engine::Canvas::set_safe_area({s.safe, 0.0f, s.safe, 0.0f});
    t.engine.set_screen_size(s.width, s.height);
    frames(1);
  }
  ~Hud() { engine::Canvas::set_safe_area({}); }

  engine::Object& find(const std::string& path) {
    engine::Object* o = scene().find_object(path.substr(0, path.find('/')));
    if (o != nullptr && path.find('/') != std::string::npos) o = o->find_child(path.substr(path.find('/') + 1));
    if (o == nullptr) {
      ADD_FAILURE() << "no object " << path;
      std::abort();
    }
    return *o;
  }
  // Shows the object and every parent, as the level would at some moment.
  Control show(const std::string& path) {
    engine::Object& o = find(path);
    for (engine::Object* p = &o; p != nullptr; p = p->parent()) p->set_active(true);
    return {path, o.get<engine::RectTransform>()->rect()};
  }
  engine::Canvas& canvas() { return *scene().find_object("Canvas")->get<engine::Canvas>(); }
  // The frame-rate counter's box, drawn in screen pixels at the top left (F3).
  Control fps() {
    const float s = canvas().scale();
    return {"fps counter", Rect{{4 / s, 4 / s}, {300 / s, 30 / s}}};
  }
};

// Checks every pair and the bounds; returns the smallest gap between two controls.
float check(const Screen& s, const char* screen_name, const std::vector<Control>& controls, const Rect& bounds,
            const Rect& safe, const std::vector<std::string>& unsafe_ok) {
  float smallest = 1e9f;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Control& a = controls[i];
    const bool may_leave_safe = std::find(unsafe_ok.begin(), unsafe_ok.end(), a.name) != unsafe_ok.end();
    EXPECT_TRUE(inside(a.rect, may_leave_safe ? bounds : safe))
        << s.width << "x" << s.height << " " << screen_name << ": " << a.name << " leaves the "
        << (may_leave_safe ? "screen" : "safe area") << " (" << a.rect.min.x << "," << a.rect.min.y << ")-(" << a.rect.max.x
        << "," << a.rect.max.y << ")";
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Control& b = controls[j];
      EXPECT_FALSE(overlap(a.rect, b.rect))
          << s.width << "x" << s.height << " " << screen_name << ": " << a.name << " overlaps " << b.name;
      smallest = std::min(smallest, gap(a.rect, b.rect));
    }
  }
  return smallest;
}

void report(const Screen& s, const char* screen_name, std::size_t n, const Hud& h, float smallest) {
  const Rect r = const_cast<Hud&>(h).canvas().root_rect();
  std::printf("| %4dx%-4d | %-20s | %-8s | %2zu controls | canvas %4.0fx%-4.0f | smallest gap %5.1f |\n", s.width, s.height,
              s.shape, screen_name, n, r.size().x, r.size().y, smallest);
}

std::vector<Control> play_controls(Hud& h) {
  std::vector<Control> c;
  for (const char* name : {"PowerPanel",
                           "WaveCounter",
                           "KillsLeft",
                           "Coins",
                           "TimeScale",
                           "WeaponPanel",
                           "BossNotice",
                           "Minimap",
                           "SaveNotice/Panel",
                           "WaveText",
                           "Headshot",
                           "Fire",
                           "Zoom",
                           "Reload",
                           "Jump",
                           "Grenade",
                           "Knife",
                           "Run",
                           "JoystickZone/Base",
                           "KillMarker",
                           "DesktopHint",
                           "Pause"}) {
    c.push_back(h.show(name));
  }
  c.push_back(h.fps());
  return c;
}

TEST(HudLayout, ThePlayScreenHoldsOnEveryScreenShape) {
  for (const Screen& s : kScreens) {
    Hud h(s);
    const std::vector<Control> c = play_controls(h);
    const Rect bounds = h.canvas().root_rect();
    const float smallest = check(s, "play", c, bounds, h.canvas().safe_rect(), {"fps counter"});
    report(s, "play", c.size(), h, smallest);
  }
}

TEST(HudLayout, ThePlayScreenMakesRoomForABannerAtTheTop) {
  // The level asks for its banner at the top; the bottom row of touch controls has no room to
  // give, so a bottom banner is not laid out for.
  for (const Screen& s : kScreens) {
    Hud h(s);
    {
      const TopBanner banner(s);
      std::vector<Control> c;
      // The controls and the notices that stay up for a while; the save-failure notice (rare),
      // the desktop's hint (no banners there) and the brief hit markers on the crosshair may lie
      // over another part for a moment.
      for (const char* name : {"PowerPanel", "WaveCounter", "KillsLeft", "Coins", "TimeScale", "WeaponPanel", "BossNotice",
                               "Minimap", "WaveText", "Headshot", "Fire", "Zoom", "Reload", "Jump", "Grenade", "Knife",
                               "Run", "JoystickZone/Base", "Pause"}) {
        c.push_back(h.show(name));
      }
      const Rect bounds = h.canvas().root_rect();
      c.push_back(banner.in(h.canvas().scale()));
      check(s, "play under a top banner", c, bounds, bounds, {});
    }
  }
  // Nothing held: the HUD is where it always is.
  Hud h(kScreens[3]);
  const float y = h.show("WaveCounter").rect.min.y;
  const float coins_y = h.show("Coins").rect.min.y;
  const float fire_y = h.show("Fire").rect.min.y;
  engine::Canvas::set_overlays({{0.25f, 0.0f, 0.75f, 0.14f}});
  EXPECT_GT(h.show("WaveCounter").rect.min.y, y + 90.0f) << "under a banner: steps down";
  EXPECT_FLOAT_EQ(h.show("Coins").rect.min.y, coins_y) << "beside it: stays";
  EXPECT_FLOAT_EQ(h.show("Fire").rect.min.y, fire_y) << "in the lower half: stays";
  engine::Canvas::set_overlays({});
  EXPECT_FLOAT_EQ(h.show("WaveCounter").rect.min.y, y) << "back once the banner goes";
}

// The sight: the crosshair with its hit markers (the kill marker's is the largest, 64 units
// across) and room round them to see what is aimed at.
Control sight(Hud& h) {
  constexpr float kHalf = 64.0f;
  const glm::vec2 c = h.show("CrossH").rect.center();
  return {"crosshair", Rect{c - glm::vec2(kHalf), c + glm::vec2(kHalf)}};
}

// The fight's messages (the first-play hint, NEW WAVE INCOMING, HEADSHOT!) can all show at
// once at a level's start: each keeps to a slot of its own, off the sight, on every screen
// shape, and with a phone's top banner (where there is no hint: phones have no mouse to
// click) the notice and HEADSHOT! still do.
TEST(HudLayout, TheFightMessagesKeepOffTheCrosshairAndOneAnother) {
  for (const Screen& s : kScreens) {
    Hud h(s);
    const Rect bounds = h.canvas().root_rect();
    ASSERT_NE(h.scene().find_object("DesktopHint"), nullptr) << "the first level on the desktop shows the hint";
    const std::vector<Control> messages{h.show("DesktopHint"), h.show("WaveText"), h.show("Headshot"), sight(h)};
    check(s, "messages", messages, bounds, bounds, {});
    const TopBanner banner(s);
    const std::vector<Control> under{h.show("WaveText"), h.show("Headshot"), sight(h), banner.in(h.canvas().scale())};
    check(s, "messages under a top banner", under, bounds, bounds, {});
  }
}

TEST(HudLayout, TheResultScreensHoldOnEveryScreenShape) {
  for (const Screen& s : kScreens) {
    Hud h(s);
    const Rect bounds = h.canvas().root_rect();
    const Rect safe = h.canvas().safe_rect();
    // The interlude's words, with the overlays that may still be up when it shows.
    std::vector<Control> interlude{h.show("InterludeScreen/Text"), h.show("Headshot"), h.show("WaveText"),
                                   h.show("SaveNotice/Panel")};
    report(s, "interlude", interlude.size(), h, check(s, "interlude", interlude, bounds, safe, {}));
    std::vector<Control> failed{h.show("FailedScreen/Panel"), h.show("FailedScreen/MoreGames"), h.show("SaveNotice/Panel")};
    report(s, "failed", failed.size(), h, check(s, "failed", failed, bounds, safe, {}));
    std::vector<Control> cleared{h.show("ClearedScreen/Panel"), h.show("SaveNotice/Panel")};
    report(s, "cleared", cleared.size(), h, check(s, "cleared", cleared, bounds, safe, {}));
    // Inside each panel: its title, stats, stars and buttons stay apart and inside it.
    for (const char* screen : {"FailedScreen", "ClearedScreen"}) {
      engine::Object& panel = h.find(std::string(screen) + "/Panel");
      const Rect panel_rect = panel.get<engine::RectTransform>()->rect();
      std::vector<Control> parts;
      for (std::size_t i = 0; i < panel.child_count(); ++i) {
        engine::Object& part = panel.child(i);
        if (const auto* rt = part.get<engine::RectTransform>())
          parts.push_back({part.name() + std::to_string(i), rt->rect()});
      }
      EXPECT_GE(parts.size(), 8u) << screen;
      check(s, screen, parts, panel_rect, panel_rect, {});
    }
    // The four store links sit in their corner block.
    engine::Object& more = h.find("FailedScreen/MoreGames");
    const Rect block = more.get<engine::RectTransform>()->rect();
    std::vector<Control> links;
    for (const char* name : {"MarrowickGame", "fennowGame", "BrindleGame", "TamselGame", "Title"}) {
      engine::Object* o = more.find_child(name);
      ASSERT_NE(o, nullptr) << name;
      links.push_back({name, o->get<engine::RectTransform>()->rect()});
    }
    check(s, "store links", links, block, block, {});
  }
}

TEST(HudLayout, TheSafeAreaKeepsTheHudOffTheNotchedSides) {
  const Screen notched{2400, 1080, 0.03f, "20:9 phone, notch"};
  Hud h(notched);
  const Rect safe = h.canvas().safe_rect();
  const Rect whole = h.canvas().root_rect();
  EXPECT_NEAR(safe.min.x, whole.size().x * 0.03f, 0.01f);
  EXPECT_NEAR(safe.max.x, whole.size().x * 0.97f, 0.01f);
  EXPECT_GE(h.show("PowerPanel").rect.min.x, safe.min.x + 20.0f) << "the power bar clears the notch";
  EXPECT_LE(h.show("Fire").rect.max.x, safe.max.x) << "the fire button clears the rounded corner";
  EXPECT_GE(h.show("JoystickZone").rect.min.x, safe.min.x);
  // An inset out of range is clamped, never lays the HUD outside the screen.
  engine::Canvas::set_safe_area({-1.0f, 0.0f, 9.0f, 0.0f});
  EXPECT_EQ(engine::Canvas::safe_area().left, 0.0f);
  EXPECT_EQ(engine::Canvas::safe_area().right, 0.25f);
}

// Every part of `page` (its direct children, each shown), but the backing panel.
std::vector<Control> parts_of(engine::Object& page, const std::string& prefix, const char* backing = "Panel") {
  std::vector<Control> parts;
  for (std::size_t i = 0; i < page.child_count(); ++i) {
    engine::Object& part = page.child(i);
    const auto* rt = part.get<engine::RectTransform>();
    if (rt == nullptr || part.name() == backing) continue;
    part.set_active(true);
    parts.push_back({prefix + part.name(), rt->rect()});
  }
  return parts;
}

// The settings page's title, back and panel on the screen, its rows inside the panel, and
// the key bindings page mid-choice (CANCEL shown) with every action, message and button.
void check_settings_pages(const Screen& s, const char* where, engine::Object& settings_screen, const Rect& bounds,
                          std::vector<Control> over_everything) {
  engine::Object& settings = *settings_screen.find_child("SettingsPage");
  engine::Object& bindings = *settings_screen.find_child("KeyBindingsPage");
  for (engine::Object* p = &settings; p != nullptr; p = p->parent()) p->set_active(true);
  bindings.set_active(false);
  std::vector<Control> page = parts_of(settings, "", "");
  page.insert(page.end(), over_everything.begin(), over_everything.end());
  EXPECT_EQ(page.size(), 3 + over_everything.size()) << where;
  check(s, where, page, bounds, bounds, {});
  engine::Object& panel = *settings.find_child("Panel");
  const Rect panel_rect = panel.get<engine::RectTransform>()->rect();
  const std::vector<Control> rows = parts_of(panel, "Panel/");
  EXPECT_GE(rows.size(), 18u) << where << ": four sliders with labels and values, four toggles, key bindings, note";
  check(s, where, rows, panel_rect, panel_rect, {});

  settings.set_active(false);
  bindings.set_active(true);
  std::vector<Control> choice = parts_of(bindings, "KeyBindingsPage/");
  EXPECT_EQ(choice.size(), game::actions().size() + 5) << where << ": the actions, title, back, message, cancel, reset";
  const Rect backing = bindings.find_child("Panel")->get<engine::RectTransform>()->rect();
  for (const Control& c : choice) {
    if (c.name != "KeyBindingsPage/Title" && c.name != "KeyBindingsPage/BindingsBack") {  // the rest sit on the panel
      EXPECT_TRUE(inside(c.rect, backing))
          << s.width << "x" << s.height << " " << where << ": " << c.name << " leaves its panel";
    }
  }
  choice.insert(choice.end(), over_everything.begin(), over_everything.end());
  const float smallest = check(s, where, choice, bounds, bounds, {});
  std::printf("| %4dx%-4d | %-20s | %-22s | %2zu controls | smallest gap %5.1f |\n", s.width, s.height, s.shape, where,
              choice.size(), smallest);
}

TEST(SettingsLayout, TheSettingsAndKeyBindingsPagesHoldOnEveryScreenShapeInTheMenu) {
  for (const Screen& s : kScreens) {
    test::Menu m;
    m.engine.set_screen_size(s.width, s.height);
    m.frames(1);
    m.menu().ScreenChange(game::kSettingsScreen);
    m.frames(1);
    engine::Scene& scene = *m.engine.scene();
    const Rect bounds = scene.find_object("Canvas")->get<engine::Canvas>()->root_rect();
    const Control coins{"CoinPanel", scene.find_object("CoinPanel")->get<engine::RectTransform>()->rect()};
    check_settings_pages(s, "menu settings", *scene.find_object("SettingsScreen"), bounds, {coins});
  }
}

TEST(SettingsLayout, TheSettingsAndKeyBindingsPagesHoldOnEveryScreenShapeOverThePause) {
  for (const Screen& s : kScreens) {
    Hud h(s);
    const engine::Canvas& pause_canvas = *h.scene().find_object("PauseCanvas")->get<engine::Canvas>();
    check_settings_pages(s, "pause settings", h.find("PauseSettingsScreen"), pause_canvas.root_rect(), {});
  }
}

void shown_parts(engine::Object& o, const std::string& prefix, std::vector<Control>& out);

// On a phone (where banners show) the pause's panel and its settings page hold under a top
// banner on every screen shape: nothing lies under it or over another part.
TEST(PauseLayout, ThePauseAndItsSettingsHoldUnderABannerOnEveryScreenShape) {
  for (const Screen& s : kScreens) {
    test::Level l(0);
    l.t.platform.set_kind(engine::PlatformKind::android);
    l.t.engine.set_screen_size(s.width, s.height);
    l.t.engine.load_scene(game::kLevelSceneIndex);  // the level as a phone builds it
    l.frames(2);
    const TopBanner banner(s);
    engine::Scene& scene = l.scene();
    const engine::Canvas& canvas = *scene.find_object("PauseCanvas")->get<engine::Canvas>();
    const Rect bounds = canvas.root_rect();
    const auto rect_of = [](engine::Object& o) { return o.get<engine::RectTransform>()->rect(); };
    game::PauseOverlay& pause = *scene.find_first<game::PauseOverlay>();
    pause.open();
    l.frames(1);
    engine::Object& overlay = *scene.find_object("PauseOverlay");
    engine::Object& panel = *overlay.find_child("PausePanel");
    ASSERT_TRUE(panel.active_in_hierarchy());
    check(s, "pause under a banner", {{"PausePanel", rect_of(panel)}, banner.in(canvas.scale())}, bounds, bounds, {});
    pause.show_settings();
    l.frames(1);
    engine::Object& settings = *overlay.find_child("PauseSettingsScreen");
    std::vector<Control> page;
    shown_parts(*settings.find_child("SettingsPage"), "", page);
    ASSERT_EQ(page.size(), 3u) << "title, back, panel";
    page.push_back(banner.in(canvas.scale()));
    check(s, "pause settings under a banner", page, bounds, bounds, {});
  }
}

// The shown parts of a menu screen: its direct children, and for a block that moves as one
// (the home screen's column, the level cards) the parts inside it. Stretched parts (the shaded
// bands, a whole page) are not controls.
void shown_parts(engine::Object& o, const std::string& prefix, std::vector<Control>& out) {
  for (std::size_t i = 0; i < o.child_count(); ++i) {
    engine::Object& part = o.child(i);
    const auto* rt = part.get<engine::RectTransform>();
    if (rt == nullptr || !part.active_in_hierarchy() || rt->anchor_min != rt->anchor_max) continue;
    if (part.name() == "Column" || part.name() == "Cards") {
      shown_parts(part, prefix + part.name() + "/", out);
    } else {
      out.push_back({prefix + part.name(), rt->rect()});
    }
  }
}

TEST(MenuLayout, EveryMenuScreenStepsDownUnderABannerOnEveryScreenShape) {
  struct Shown {
    int number;
    const char* name;
  };
  const Shown screens[] = {{menucode::kHomeScreen, "HomeScreen"},
                           {menucode::kLevelListScreen, "LevelListScreen"},
                           {game::kShopScreen, "ShopScreen"},
                           {game::kSettingsScreen, "SettingsScreen"}};
  for (const Screen& s : kScreens) {
    // Banners show on phones, where the settings have no window or keyboard rows.
    test::Menu m(nullptr, false);
    m.platform.set_kind(engine::PlatformKind::android);
    m.engine.set_screen_size(s.width, s.height);
    m.engine.load_scene(game::kMenuSceneIndex);
    m.frames(1);
    engine::Scene& scene = *m.engine.scene();
    const engine::Canvas& canvas = *scene.find_object("Canvas")->get<engine::Canvas>();
    const Rect bounds = canvas.root_rect();
    const auto rect_of = [&](const char* name) { return scene.find_object(name)->get<engine::RectTransform>()->rect(); };
    for (const Shown& shown : screens) {
      m.menu().ScreenChange(shown.number);
      m.frames(1);
      engine::Object& screen = *scene.find_object(shown.name);
      // The top row's title, which the banner lies over (BACK and the coins beside it step
      // down where they share its columns).
      engine::Object& first = shown.number == menucode::kHomeScreen ? *screen.find_child("Column")->find_child("Title")
                              : shown.number == game::kSettingsScreen
                                  ? *screen.find_child("SettingsPage")->find_child("Title")
                                  : *screen.find_child("Title");
      const auto top_row = [&] { return first.get<engine::RectTransform>()->rect().min.y; };
      std::vector<Control> c;
      if (shown.number == game::kSettingsScreen) {
        shown_parts(*screen.find_child("SettingsPage"), "", c);  // its rows keep inside its panel (above)
      } else {
        if (shown.number == menucode::kLevelListScreen) screen.find_child("Start")->set_active(true);  // a level chosen
        if (shown.number == game::kShopScreen) {
          // The refused purchase's notice lies over the turning weapon for a moment.
          screen.find_child("Nums_Coin")->set_active(false);
        }
        shown_parts(screen, "", c);
      }
      const std::size_t without_banner = c.size();
      ASSERT_GE(without_banner, 3u) << shown.name;
      const float top_without = top_row();
      c.push_back({"CoinPanel", rect_of("CoinPanel")});
      check(s, shown.name, c, bounds, bounds, {});

      const TopBanner banner(s);
      std::vector<Control> under;
      if (shown.number == game::kSettingsScreen) {
        engine::Object& page = *screen.find_child("SettingsPage");
        shown_parts(page, "", under);
        // On a phone the panel is shorter, without the window's and the keyboard's rows.
        engine::Object& panel = *page.find_child("Panel");
        const Rect panel_rect = panel.get<engine::RectTransform>()->rect();
        std::vector<Control> rows;
        shown_parts(panel, "Panel/", rows);
        EXPECT_GE(rows.size(), 15u);
        check(s, "phone settings rows", rows, panel_rect, panel_rect, {});
      } else {
        shown_parts(screen, "", under);
      }
      under.push_back({"CoinPanel", rect_of("CoinPanel")});
      const Control held = banner.in(canvas.scale());
      under.push_back(held);
      const float smallest = check(s, (std::string(shown.name) + " under a top banner").c_str(), under, bounds, bounds, {});
      EXPECT_GE(top_row(), held.rect.max.y)
          << s.width << "x" << s.height << " " << shown.name << ": the top row steps down under the banner";
      EXPECT_GT(top_row(), top_without);
      std::printf("| %4dx%-4d | %-20s | %-15s under a banner | %2zu controls | smallest gap %5.1f |\n", s.width, s.height,
                  s.shape, shown.name, under.size(), smallest);
    }
  }
}

}  // namespace
