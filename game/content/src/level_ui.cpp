#include "level_ui.hpp"

#include <functional>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/GamEPlaY.hpp"
#include "game/SaveNotice.hpp"
#include "game/content/ui_kit.hpp"
#include "game/gunHandler.hpp"
#include "packages/minimap.hpp"
#include "packages/touch_controls.hpp"

namespace game {
namespace {

using engine::Handle;
using engine::Object;
using engine::Scene;

// An event that calls `method` on the component behind `target`, if it is still there.
template <class T>
std::function<void()> call(Handle<T> target, void (T::*method)()) {
  return [target, method] {
    if (T* t = target.get()) (t->*method)();
  };
}

void play_controls(Scene& s, Object& remote, Handle<gunHandler> handlers) {
  Object& stick_zone = ui::rect(s, remote, "JoystickZone", {0, 1}, {0, 0}, {560, 470}, {0, 1});
  auto& stick = stick_zone.add<touch::Joystick>();
  Object& base = ui::rect(s, stick_zone, "Base", {0, 0}, {190, 300}, {220, 220});
  ui::image(base, {1, 1, 1, 0.16f}).fill = engine::Image::Fill::radial;
  Object& knob = ui::rect(s, base, "Knob", {0.5f, 0.5f}, {0, 0}, {96, 96});
  ui::image(knob, {1, 1, 1, 0.45f}).fill = engine::Image::Fill::radial;
  stick.base = base.handle();
  stick.knob = knob.handle();

  Object& look_zone = s.create_object("LookPad", &remote);
  auto& look_rect = look_zone.add<engine::RectTransform>();
  look_rect.anchor_min = {0.45f, 0.0f};
  look_rect.anchor_max = {1.0f, 1.0f};
  look_rect.size = {0, 0};
  look_zone.add<touch::LookPad>();

  auto wire = [&](engine::Button& b, void (gunHandler::*down)(), void (gunHandler::*up)() = nullptr) {
    b.on_down.push_back(call(handlers, down));
    if (up != nullptr) b.on_up.push_back(call(handlers, up));
  };
  wire(ui::button(s, remote, "Fire", "FIRE", {1, 1}, {-140, -140}, {170, 170}, {0.72f, 0.16f, 0.12f, 0.85f}),
       &gunHandler::shootIn, &gunHandler::shootUp);
  wire(ui::button(s, remote, "Zoom", "ZOOM", {1, 1}, {-310, -100}, {120, 90}), &gunHandler::zoomIn);
  wire(ui::button(s, remote, "Reload", "RELOAD", {1, 1}, {-140, -275}, {150, 60}), &gunHandler::reloadGun);
  wire(ui::button(s, remote, "Jump", "JUMP", {1, 1}, {-320, -210}, {110, 80}), &gunHandler::jump);
  wire(ui::button(s, remote, "Grenade", "GREN", {1, 1}, {-450, -100}, {110, 80}), &gunHandler::Grenade);
  wire(ui::button(s, remote, "Knife", "KNIFE", {1, 1}, {-450, -200}, {110, 80}), &gunHandler::leftKniFe);
  wire(ui::button(s, remote, "Run", "RUN", {0, 1}, {470, -90}, {110, 80}), &gunHandler::Rundownn, &gunHandler::Runupp);
}

Object& result_screen(Scene& s, Object& canvas, const std::string& name, const std::string& title, glm::vec4 color) {
  Object& screen = ui::screen(s, canvas, name, false);
  ui::image(screen, {0, 0, 0, 0.55f}, true);  // dims the level and keeps touches from the controls
  Object& panel = ui::rect(s, screen, "Panel", {0.5f, 0.5f}, {0, -20}, {640, 420});
  ui::image(panel, ui::kPanel);
  Object& heading = ui::rect(s, panel, "Title", {0.5f, 0}, {0, 30}, {600, 80}, {0.5f, 0});
  ui::label(s, heading, title, 56, color);
  return panel;
}

}  // namespace

LevelUi build_level_ui(Scene& s, Handle<GamEPlaY> flow, Handle<gunHandler> handlers) {
  LevelUi out;
  Object& canvas = s.create_object("Canvas");
  canvas.add<engine::Canvas>();
  out.screens.resize(11);

  // 0: play.
  Object& play = ui::screen(s, canvas, "PlayScreen", false);
  out.screens[GamEPlaY::kPlayScreen] = play.handle();
  Object& power_panel = ui::rect(s, play, "PowerPanel", {0, 0}, {24, 20}, {380, 58}, {0, 0});
  ui::image(power_panel, ui::kPanel);
  Object& power_icon = ui::rect(s, power_panel, "PowerIcon", {0, 0}, {14, 11}, {44, 36}, {0, 0});
  ui::label(s, power_icon, "HP", 24, ui::kAccent);
  out.power_bar = Handle<engine::Image>(ui::bar(s, power_panel, "PowerBar", {0, 0}, {70, 17}, {295, 24}, {0.2f, 0.85f, 0.35f, 1}));
  Object& coins = ui::rect(s, play, "Coins", {1, 0}, {-250, 20}, {200, 58}, {1, 0});
  ui::image(coins, ui::kPanel);
  out.coins = Handle<engine::Text>(ui::label(s, coins, "0", 32, ui::kAccent));
  Object& waves = ui::rect(s, play, "WaveCounter", {0.5f, 0}, {0, 20}, {200, 58}, {0.5f, 0});
  ui::image(waves, ui::kPanel);
  out.wave_counter = Handle<engine::Text>(ui::label(s, waves, "0/0", 30));
  Object& weapon_panel = ui::rect(s, play, "WeaponPanel", {1, 1}, {-24, -330}, {250, 84}, {1, 1});
  ui::image(weapon_panel, ui::kPanel);
  Object& weapon_name = ui::rect(s, weapon_panel, "WeaponName", {0.5f, 0}, {0, 6}, {240, 34}, {0.5f, 0});
  out.weapon_name = Handle<engine::Text>(ui::label(s, weapon_name, "", 26, ui::kAccent));
  Object& ammo = ui::rect(s, weapon_panel, "Ammo", {0.5f, 0}, {-50, 42}, {90, 36}, {0.5f, 0});
  out.ammo = Handle<engine::Text>(ui::label(s, ammo, "0", 30, ui::kTextColor, engine::Text::Align::right));
  Object& slash = ui::rect(s, weapon_panel, "Slash", {0.5f, 0}, {0, 42}, {20, 36}, {0.5f, 0});
  ui::label(s, slash, "/", 30);
  Object& total = ui::rect(s, weapon_panel, "Total", {0.5f, 0}, {55, 42}, {90, 36}, {0.5f, 0});
  out.total_ammo = Handle<engine::Text>(ui::label(s, total, "0", 30, ui::kTextColor, engine::Text::Align::left));
  Object& scale = ui::rect(s, play, "TimeScale", {0, 0}, {24, 84}, {120, 34}, {0, 0});
  out.time_scale = Handle<engine::Text>(ui::label(s, scale, "1.0", 24, ui::kTextColor, engine::Text::Align::left));
  Object& cross_h = ui::rect(s, play, "CrossH", {0.5f, 0.5f}, {0, 0}, {26, 2});
  ui::image(cross_h, {1, 1, 1, 0.85f});
  Object& cross_v = ui::rect(s, play, "CrossV", {0.5f, 0.5f}, {0, 0}, {2, 26});
  ui::image(cross_v, {1, 1, 1, 0.85f});
  Object& main_remote = s.create_object("MainRemote", &play);
  main_remote.add<engine::RectTransform>().stretch();
  play_controls(s, main_remote, handlers);
  out.main_remote = main_remote.handle();
  Object& death_remote = s.create_object("DeathRemote", &play);
  death_remote.add<engine::RectTransform>().stretch();
  Object& down = ui::rect(s, death_remote, "Down", {0.5f, 0.5f}, {0, 120}, {600, 80});
  ui::label(s, down, "YOU ARE DOWN", 52, {0.95f, 0.3f, 0.25f, 1});
  death_remote.set_active(false);
  out.death_remote = death_remote.handle();

  // 2: failed.
  Object& failed = result_screen(s, canvas, "FailedScreen", "MISSION FAILED", {0.95f, 0.32f, 0.25f, 1});
  out.screens[GamEPlaY::kFailedScreen] = failed.parent()->handle();
  auto add_result_button = [&](Object& panel, const char* name, const char* text, glm::vec2 at, glm::vec2 size,
                               void (GamEPlaY::*action)()) {
    engine::Button& b = ui::button(s, panel, name, text, {0.5f, 0.5f}, at, size);
    b.on_click.push_back(call(flow, &GamEPlaY::btnsound));
    b.on_click.push_back(call(flow, action));
  };
  add_result_button(failed, "Restart", "RESTART", {-140, 10}, {240, 80}, &GamEPlaY::Restartonclick);
  add_result_button(failed, "Menu", "MENU", {140, 10}, {240, 80}, &GamEPlaY::loadmenu);
  Object& more = ui::rect(s, failed, "MoreGames", {0.5f, 0.5f}, {0, 90}, {600, 30});
  ui::label(s, more, "MORE GAMES", 22, ui::kAccent);
  add_result_button(failed, "MarrowickGame", "MARROWICK", {-225, 150}, {140, 56}, &GamEPlaY::MarrowickGame);
  add_result_button(failed, "fennowGame", "FENNOW", {-75, 150}, {140, 56}, &GamEPlaY::fennowGame);
  add_result_button(failed, "BrindleGame", "BRINDLE", {75, 150}, {140, 56}, &GamEPlaY::BrindleGame);
  add_result_button(failed, "TamselGame", "TAMSEL", {225, 150}, {140, 56}, &GamEPlaY::TamselGame);

  // 3: cleared.
  Object& cleared = result_screen(s, canvas, "ClearedScreen", "LEVEL CLEARED", {0.4f, 0.95f, 0.45f, 1});
  out.screens[GamEPlaY::kClearedScreen] = cleared.parent()->handle();
  Object& reward = ui::rect(s, cleared, "Reward", {0.5f, 0.5f}, {0, -40}, {600, 50});
  ui::label(s, reward, "+100 COINS", 36, ui::kAccent);
  add_result_button(cleared, "Next", "NEXT", {0, 50}, {300, 80}, &GamEPlaY::next);
  add_result_button(cleared, "Restart", "RESTART", {-140, 145}, {240, 70}, &GamEPlaY::Restartonclick);
  add_result_button(cleared, "Menu", "MENU", {140, 145}, {240, 70}, &GamEPlaY::loadmenu);

  // 4: loading.
  Object& loading = ui::screen(s, canvas, "LoadingScreen", false);
  ui::image(loading, {0.04f, 0.05f, 0.07f, 1}, true);
  Object& loading_text = ui::rect(s, loading, "Text", {0.5f, 0.5f}, {0, 0}, {600, 90});
  ui::label(s, loading_text, "LOADING...", 54, ui::kTextColor);
  out.screens[GamEPlaY::kLoadingScreen] = loading.handle();

  // 10: the result interlude, between the moment of the loss or clear and its screen.
  Object& interlude = ui::screen(s, canvas, "InterludeScreen", false);
  ui::image(interlude, {0, 0, 0, 0.35f}, true);
  Object& interlude_text = ui::rect(s, interlude, "Text", {0.5f, 0.5f}, {0, -160}, {800, 90});
  ui::label(s, interlude_text, "ROUND OVER", 60, ui::kTextColor);
  out.screens[GamEPlaY::kInterludeScreen] = interlude.handle();

  // The minimap and the overlays, over the screens.
  Object& map = ui::rect(s, canvas, "Minimap", {1, 0}, {-24, 96}, {200, 200}, {1, 0});
  ui::image(map, {0.08f, 0.12f, 0.10f, 0.75f});
  map.add<minimap::Minimap>().range = 35.0f;
  out.minimap = map.handle();
  Object& damage = s.create_object("DamageScreen", &canvas);
  damage.add<engine::RectTransform>().stretch();
  ui::image(damage, {0.85f, 0.05f, 0.05f, 0.35f});
  out.damage = damage.handle();
  Object& headshot = ui::rect(s, canvas, "Headshot", {0.5f, 0.5f}, {0, -150}, {420, 80});
  ui::image(headshot, {0.0f, 0.0f, 0.0f, 0.5f});
  ui::label(s, headshot, "HEADSHOT!", 50, {1.0f, 0.35f, 0.2f, 1});
  out.headshot = headshot.handle();
  Object& wave = ui::rect(s, canvas, "WaveText", {0.5f, 0.5f}, {0, -170}, {520, 70});  // under the boss notice
  ui::label(s, wave, "NEW WAVE INCOMING", 46, ui::kAccent);
  out.wave_text = wave.handle();
  Object& boss = ui::rect(s, play, "BossNotice", {0.5f, 0}, {0, 90}, {520, 44}, {0.5f, 0});
  ui::label(s, boss, "BOSS LEVEL: THE BRUTES ARE OUT", 28, {1.0f, 0.45f, 0.3f, 1});
  out.boss_notice = boss.handle();

  // Over every screen: the player learns on any of them that progress could not be saved.
  Object& save_notice = s.create_object("SaveNotice", &canvas);
  save_notice.add<engine::RectTransform>().stretch();
  auto& notice = save_notice.add<SaveNotice>();
  Object& notice_panel = ui::rect(s, save_notice, "Panel", {0.5f, 0}, {0, 146}, {560, 46}, {0.5f, 0});
  ui::image(notice_panel, ui::kPanel);
  notice.label = Handle<engine::Text>(ui::label(s, notice_panel, SaveNotice::kUnsavedText, 28));
  notice.panel = notice_panel.handle();
  return out;
}

}  // namespace game
