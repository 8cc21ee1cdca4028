#include "level_ui.hpp"

#include <functional>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/audio/audio_source.hpp"
#include "game/CombatFeedback.hpp"
#include "game/GamEPlaY.hpp"
#include "game/HudReadout.hpp"
#include "game/ResultPanel.hpp"
#include "game/SaveNotice.hpp"
#include "game/TallScreenLayout.hpp"
#include "game/content/sound_mix.hpp"
#include "game/screens/ui_kit.hpp"
#include "game/gunHandler.hpp"
#include "hud_textures.hpp"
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
  // The handle and the method pointer are captured by value, so the callback can outlive the
  // builder that made it.
  return [target, method] {
    if (T* t = target.get()) (t->*method)();
  };
}

// Where a part goes on a phone held upright (720 units across).
void tall(Object& part, TallScreenLayout::Place place) {
  if (auto* layout = part.get_in_parent<TallScreenLayout>()) layout->add(part, place);
}

void play_controls(Scene& s, Object& remote, Handle<gunHandler> handlers) {
  Object& stick_zone = ui::rect(s, remote, "JoystickZone", {0, 1}, {0, 0}, {560, 470}, {0, 1});
  auto& stick = stick_zone.add<touch::Joystick>();
  // Dark under light: the stick reads on snow and in sunlight as well as at night.
  Object& base = ui::rect(s, stick_zone, "Base", {0, 0}, {190, 300}, {220, 220});
  ui::image(base, {0.03f, 0.04f, 0.06f, 0.34f}).fill = engine::Image::Fill::radial;
  Object& ring = ui::rect(s, base, "Ring", {0.5f, 0.5f}, {0, 0}, {196, 196});
  ui::image(ring, {1, 1, 1, 0.12f}).fill = engine::Image::Fill::radial;
  Object& knob = ui::rect(s, base, "Knob", {0.5f, 0.5f}, {0, 0}, {104, 104});
  ui::image(knob, {0.03f, 0.04f, 0.06f, 0.5f}).fill = engine::Image::Fill::radial;
  Object& cap = ui::rect(s, knob, "Cap", {0.5f, 0.5f}, {0, 0}, {90, 90});
  ui::image(cap, {1, 1, 1, 0.55f}).fill = engine::Image::Fill::radial;
  stick.base = base.handle();
  stick.knob = knob.handle();
  // Upright: the left part under the look pad's, the stick low in it.
  tall(stick_zone, {{0, 1}, {0, 0}, {324, 620}, {0, 1}});
  tall(base, {{0, 0}, {162, 440}, {220, 220}});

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
  // The weapon owns the lower right: the rifle, the scope and the trigger hand, or the
  // launcher's tube, fill the bottom 220 units there. FIRE sits at the edge above them with
  // the right thumb's other buttons in a tight fan round its upper left, under the minimap;
  // the left hand's knife and grenade sit by the left thumb, over RUN. Round and see-through,
  // each at least 100 units across: 9 mm and more on a phone (a 2400x1080 phone of about
  // 400 pixels an inch draws a unit as 1.5 pixels).
  const glm::vec4 fire_color{0.78f, 0.16f, 0.12f, 0.62f};
  const glm::vec4 color{0.04f, 0.06f, 0.09f, 0.46f};
  constexpr float kButton = 100.0f;
  engine::Button& fire = ui::round_button(s, remote, "Fire", "FIRE", {1, 1}, {-110, -270}, 160, fire_color);
  wire(fire, &gunHandler::shootIn, &gunHandler::shootUp);
  engine::Button& zoom = ui::round_button(s, remote, "Zoom", "ZOOM", {1, 1}, {-250, -305}, kButton, color);
  wire(zoom, &gunHandler::zoomIn);
  engine::Button& reload = ui::round_button(s, remote, "Reload", "RELOAD", {1, 1}, {-90, -412}, kButton, color);
  wire(reload, &gunHandler::reloadGun);
  engine::Button& jump = ui::round_button(s, remote, "Jump", "JUMP", {1, 1}, {-210, -417}, kButton, color);
  wire(jump, &gunHandler::jump);
  engine::Button& knife = ui::round_button(s, remote, "Knife", "KNIFE", {0, 1}, {400, -296}, kButton, color);
  wire(knife, &gunHandler::leftKniFe);
  engine::Button& grenade = ui::round_button(s, remote, "Grenade", "GREN", {0, 1}, {400, -186}, kButton, color);
  wire(grenade, &gunHandler::Grenade);
  engine::Button& run = ui::round_button(s, remote, "Run", "RUN", {0, 1}, {400, -76}, kButton, color);
  wire(run, &gunHandler::Rundownn, &gunHandler::Runupp);
  // Upright, the weapon, framed from further back, reaches higher up the narrow screen: the
  // right thumb's fan rises by 60 units over it, and the left thumb's three buttons make a
  // row over the stick.
  tall(fire.object(), {{1, 1}, {-110, -330}, {160, 160}});
  tall(zoom.object(), {{1, 1}, {-250, -365}, {kButton, kButton}});
  tall(reload.object(), {{1, 1}, {-90, -472}, {kButton, kButton}});
  tall(jump.object(), {{1, 1}, {-210, -477}, {kButton, kButton}});
  tall(run.object(), {{0, 1}, {74, -360}, {kButton, kButton}});
  tall(grenade.object(), {{0, 1}, {186, -360}, {kButton, kButton}});
  tall(knife.object(), {{0, 1}, {298, -360}, {kButton, kButton}});
}

// A screen whose contents keep inside the safe area (a notch, rounded corners).
Object& safe_screen(Scene& s, Object& canvas, const std::string& name) {
  Object& o = ui::screen(s, canvas, name, false);
  o.get<engine::RectTransform>()->safe_area = true;
  return o;
}

// Filled by result_screen(), once for the failed and once for the cleared screen, so that both
// sets can be returned in pairs.
struct ResultTexts {
  Handle<engine::Text> kills, headshots, accuracy, time;
};

// The dimmed level, a centred panel with its title and the level's stats in four columns.
Object& result_screen(Scene& s, Object& canvas, const std::string& name, const std::string& title, glm::vec4 color,
                      ResultTexts& texts) {
  Object& screen = ui::screen(s, canvas, name, false);
  ui::image(screen, {0, 0, 0, 0.6f}, true);  // dims the level and keeps touches from the controls
  // Below the band of the save notice, which shows over every screen.
  Object& panel = ui::rect(s, screen, "Panel", {0.5f, 0.5f}, {0, 52}, {640, 400});
  ui::image(panel, {ui::kPanel.r, ui::kPanel.g, ui::kPanel.b, 0.92f});
  Object& heading = ui::rect(s, panel, "Title", {0.5f, 0}, {0, 22}, {600, 76}, {0.5f, 0});
  ui::label(s, heading, title, 56, color);
  const char* names[4] = {"KILLS", "HEADSHOTS", "ACCURACY", "TIME"};
  Handle<engine::Text>* values[4] = {&texts.kills, &texts.headshots, &texts.accuracy, &texts.time};
  for (int i = 0; i < 4; ++i) {
    Object& column = ui::rect(s, panel, std::string("Stat") + names[i], {0, 0}, {20.0f + 150.0f * i, 108}, {150, 74},
                              {0, 0});
    Object& label = ui::rect(s, column, "Name", {0.5f, 0}, {0, 0}, {146, 26}, {0.5f, 0});
    ui::label(s, label, names[i], 20, {0.7f, 0.74f, 0.8f, 1});
    Object& value = ui::rect(s, column, "Value", {0.5f, 0}, {0, 30}, {146, 42}, {0.5f, 0});
    *values[i] = Handle<engine::Text>(ui::label(s, value, "0", 36));
  }
  return panel;
}

}  // namespace

LevelUi build_level_ui(Scene& s, Handle<GamEPlaY> flow, Handle<gunHandler> handlers) {
  LevelUi out;
  Object& canvas = s.create_object("Canvas");
  // Fit: the whole 1280x720 layout shows on every screen shape; a wide phone gets more width,
  // a tablet or a portrait window more height, and the corners stay corners.
  canvas.add<engine::Canvas>().scale_mode = engine::Canvas::Scale::fit;
  canvas.add<TallScreenLayout>();
  out.screens.resize(11);

  // 0: play.
  Object& play = safe_screen(s, canvas, "PlayScreen");
  out.screens[GamEPlaY::kPlayScreen] = play.handle();
  // The top-left corner above the power bar is the frame-rate counter's (F3 on the desktop).
  Object& power_panel = ui::rect(s, play, "PowerPanel", {0, 0}, {24, 44}, {380, 58}, {0, 0});
  ui::image(power_panel, ui::kPanel);
  Object& power_icon = ui::rect(s, power_panel, "PowerIcon", {0, 0}, {14, 11}, {44, 36}, {0, 0});
  ui::label(s, power_icon, "HP", 24, ui::kAccent);
  out.power_bar = Handle<engine::Image>(
      ui::bar(s, power_panel, "PowerBar", {0, 0}, {70, 17}, {295, 24}, {0.2f, 0.85f, 0.35f, 1}));
  // As wide as the minimap under it, so that the two step aside for a banner together.
  Object& coins = ui::rect(s, play, "Coins", {1, 0}, {-24, 20}, {160, 58}, {1, 0});
  ui::image(coins, ui::kPanel);
  Object& coin_icon = ui::rect(s, coins, "CoinIcon", {0, 0.5f}, {12, 0}, {34, 34}, {0, 0.5f});
  ui::image(coin_icon, ui::kAccent).fill = engine::Image::Fill::radial;
  Object& coin_mark = ui::rect(s, coin_icon, "Mark", {0.5f, 0.5f}, {0, 0}, {14, 14});
  ui::image(coin_mark, {0.75f, 0.5f, 0.08f, 1}).fill = engine::Image::Fill::radial;
  Object& coin_value = ui::rect(s, coins, "Value", {0, 0}, {56, 0}, {98, 58}, {0, 0});
  out.coins = Handle<engine::Text>(ui::label(s, coin_value, "0", 32, ui::kAccent, engine::Text::Align::left));
  Object& waves = ui::rect(s, play, "WaveCounter", {0.5f, 0}, {0, 20}, {240, 58}, {0.5f, 0});
  ui::image(waves, ui::kPanel);
  Object& wave_name = ui::rect(s, waves, "Name", {0, 0}, {14, 0}, {100, 58}, {0, 0});
  ui::label(s, wave_name, "WAVE", 26, ui::kAccent, engine::Text::Align::left);
  Object& wave_value = ui::rect(s, waves, "Value", {0, 0}, {112, 0}, {114, 58}, {0, 0});
  out.wave_counter = Handle<engine::Text>(ui::label(s, wave_value, "0/0", 30, ui::kTextColor, engine::Text::Align::left));
  Object& wave_waiting = ui::rect(s, waves, "Waiting", {0.5f, 0.5f}, {0, 0}, {230, 58});
  ui::label(s, wave_waiting, HudReadout::kWaitingText, 26, ui::kAccent);
  wave_waiting.set_active(false);
  out.wave_parts = {wave_name.handle(), wave_value.handle(), wave_waiting.handle()};
  Object& kills = ui::rect(s, play, "KillsLeft", {0.5f, 0}, {0, 84}, {240, 34}, {0.5f, 0});
  ui::image(kills, ui::kPanel);
  out.kills_left = Handle<engine::Text>(ui::label(s, kills, "0 KILLS LEFT", 22));
  // In the top row, left of the coins: the right edge below is the fire buttons'.
  Object& weapon_panel = ui::rect(s, play, "WeaponPanel", {1, 0}, {-196, 20}, {250, 84}, {1, 0});
  ui::image(weapon_panel, ui::kPanel);
  Object& weapon_name = ui::rect(s, weapon_panel, "WeaponName", {0.5f, 0}, {0, 6}, {240, 34}, {0.5f, 0});
  out.weapon_name = Handle<engine::Text>(ui::label(s, weapon_name, "", 26, ui::kAccent));
  Object& ammo = ui::rect(s, weapon_panel, "Ammo", {0.5f, 0}, {-50, 42}, {90, 36}, {0.5f, 0});
  out.ammo = Handle<engine::Text>(ui::label(s, ammo, "0", 30, ui::kTextColor, engine::Text::Align::right));
  Object& slash = ui::rect(s, weapon_panel, "Slash", {0.5f, 0}, {0, 42}, {20, 36}, {0.5f, 0});
  ui::label(s, slash, "/", 30);
  Object& total = ui::rect(s, weapon_panel, "Total", {0.5f, 0}, {55, 42}, {90, 36}, {0.5f, 0});
  out.total_ammo = Handle<engine::Text>(ui::label(s, total, "0", 30, ui::kTextColor, engine::Text::Align::left));
  // Upright, the top band holds three rows: the power bar and the coins; the speed, the
  // weapon and the minimap; the wave and its notices down the middle.
  tall(weapon_panel, {{1, 0}, {-196, 114}, {250, 84}, {1, 0}});
  tall(waves, {{0.5f, 0}, {0, 258}, {240, 58}, {0.5f, 0}});
  tall(kills, {{0.5f, 0}, {0, 322}, {240, 34}, {0.5f, 0}});
  Object& scale = ui::rect(s, play, "TimeScale", {0, 0}, {24, 108}, {150, 34}, {0, 0});
  ui::image(scale, ui::kPanel);
  Object& scale_name = ui::rect(s, scale, "Name", {0, 0}, {10, 0}, {80, 34}, {0, 0});
  ui::label(s, scale_name, "SPEED", 20, ui::kAccent, engine::Text::Align::left);
  Object& scale_value = ui::rect(s, scale, "Value", {0, 0}, {86, 0}, {60, 34}, {0, 0});
  out.time_scale = Handle<engine::Text>(ui::label(s, scale_value, "1.0", 22, ui::kTextColor, engine::Text::Align::left));
  out.speed_panel = scale.handle();
  Object& cross_h = ui::rect(s, play, "CrossH", {0.5f, 0.5f}, {0, 0}, {26, 2});
  ui::image(cross_h, {1, 1, 1, 0.85f});
  Object& cross_v = ui::rect(s, play, "CrossV", {0.5f, 0.5f}, {0, 0}, {2, 26});
  ui::image(cross_v, {1, 1, 1, 0.85f});
  // The hit markers: four short ticks around the crosshair; white for a hit, orange and
  // larger for a headshot, red and largest for a kill.
  const glm::vec4 marker_colors[3] = {{1, 1, 1, 0.95f}, {1.0f, 0.55f, 0.15f, 1}, {0.95f, 0.12f, 0.1f, 1}};
  const float marker_reach[3] = {16, 20, 24};
  const char* marker_names[3] = {"HitMarker", "HeadshotMarker", "KillMarker"};
  for (int m = 0; m < 3; ++m) {
    Object& marker = ui::rect(s, play, marker_names[m], {0.5f, 0.5f}, {0, 0}, {64, 64});
    const float r = marker_reach[m];
    const float len = m == 2 ? 12.0f : 9.0f;
    const float w = m == 0 ? 3.0f : 4.0f;
    const glm::vec2 at[4] = {{-r, -r}, {r, -r}, {-r, r}, {r, r}};
    for (const glm::vec2& p : at) {
      // Each tick is an L of two bars pointing at the centre, since images do not turn.
      Object& a = ui::rect(s, marker, "TickH", {0.5f, 0.5f}, p, {len, w});
      ui::image(a, marker_colors[m]);
      Object& b = ui::rect(s, marker, "TickV", {0.5f, 0.5f}, {p.x, p.y}, {w, len});
      ui::image(b, marker_colors[m]);
    }
    if (m == 1) {  // a headshot: a ring opens round the crosshair as well
      Object& ring = ui::rect(s, marker, "Ring", {0.5f, 0.5f}, {0, 0}, {44, 44});
      ui::image(ring, {1, 1, 1, 1}).texture = hud_textures::ring();
      out.headshot_ring = ring.handle();
    }
    marker.set_active(false);
    out.markers[static_cast<std::size_t>(m)] = marker.handle();
  }
  Object& main_remote = s.create_object("MainRemote", &play);
  main_remote.add<engine::RectTransform>().stretch();
  play_controls(s, main_remote, handlers);
  out.main_remote = main_remote.handle();
  // Where the first-play hint shows (it comes and goes with the level's start): the top band's
  // last row, under the notices.
  Object& hint_slot = ui::rect(s, play, "HintSlot", {0.5f, 0}, {0, 212}, {640, 50}, {0.5f, 0});
  tall(hint_slot, {{0.5f, 0}, {0, 452}, {640, 48}, {0.5f, 0}});
  out.hint_slot = hint_slot.handle();
  Object& death_remote = s.create_object("DeathRemote", &play);
  death_remote.add<engine::RectTransform>().stretch();
  Object& down = ui::rect(s, death_remote, "Down", {0.5f, 0.5f}, {0, 120}, {600, 80});
  ui::label(s, down, "YOU ARE DOWN", 52, {0.95f, 0.3f, 0.25f, 1});
  death_remote.set_active(false);
  out.death_remote = death_remote.handle();

  auto add_result_button = [&](Object& parent, const char* name, const char* text, glm::vec2 anchor, glm::vec2 at,
                               glm::vec2 size, void (GamEPlaY::*action)(), glm::vec4 color = ui::kButton) {
    engine::Button& b = ui::button(s, parent, name, text, anchor, at, size, color);
    b.on_click.push_back(call(flow, &GamEPlaY::btnsound));
    b.on_click.push_back(call(flow, action));
  };

  // 2: failed.
  ResultTexts failed_texts;
  Object& failed = result_screen(s, canvas, "FailedScreen", "YOU DIED", {0.95f, 0.32f, 0.25f, 1}, failed_texts);
  out.screens[GamEPlaY::kFailedScreen] = failed.parent()->handle();
  Object& failed_hint = ui::rect(s, failed, "Hint", {0.5f, 0}, {0, 206}, {600, 40}, {0.5f, 0});
  ui::label(s, failed_hint, "THE CREATURES GOT YOU. TRY AGAIN?", 24, {0.8f, 0.82f, 0.86f, 1});
  add_result_button(failed, "Restart", "RESTART", {0.5f, 1}, {-140, -70}, {250, 84}, &GamEPlaY::Restartonclick,
                    {0.2f, 0.55f, 0.25f, 0.95f});
  add_result_button(failed, "Menu", "MENU", {0.5f, 1}, {140, -70}, {250, 84}, &GamEPlaY::loadmenu);
  // The maker's other games: a small block in the screen's bottom-right corner.
  Object& more = ui::rect(s, *failed.parent(), "MoreGames", {1, 1}, {-24, -16}, {284, 124}, {1, 1});
  more.get<engine::RectTransform>()->safe_area = true;
  ui::image(more, ui::kPanel);
  Object& more_title = ui::rect(s, more, "Title", {0.5f, 0}, {0, 4}, {270, 24}, {0.5f, 0});
  ui::label(s, more_title, "MORE GAMES", 18, ui::kAccent);
  add_result_button(more, "MarrowickGame", "MARROWICK", {0, 0}, {76, 50}, {130, 40}, &GamEPlaY::MarrowickGame);
  add_result_button(more, "fennowGame", "FENNOW", {0, 0}, {210, 50}, {130, 40}, &GamEPlaY::fennowGame);
  add_result_button(more, "BrindleGame", "BRINDLE", {0, 0}, {76, 96}, {130, 40}, &GamEPlaY::BrindleGame);
  add_result_button(more, "TamselGame", "TAMSEL", {0, 0}, {210, 96}, {130, 40}, &GamEPlaY::TamselGame);

  // 3: cleared.
  ResultTexts cleared_texts;
  Object& cleared = result_screen(s, canvas, "ClearedScreen", "LEVEL CLEARED", {0.4f, 0.95f, 0.45f, 1}, cleared_texts);
  out.screens[GamEPlaY::kClearedScreen] = cleared.parent()->handle();
  // Three stars: dark slots, each filled in gold in its turn as the panel opens.
  for (int i = 0; i < 3; ++i) {
    Object& slot = ui::rect(s, cleared, "StarSlot", {0.5f, 0}, {-72.0f + 72.0f * i, 215}, {56, 56});
    ui::image(slot, {0.16f, 0.16f, 0.19f, 0.95f}).texture = hud_textures::star();
    Object& star = ui::rect(s, slot, "Star", {0.5f, 0.5f}, {0, 0}, {56, 56});
    auto& img = ui::image(star, {1.0f, 0.8f, 0.2f, 1.0f});
    img.texture = hud_textures::star();
    img.fill = engine::Image::Fill::radial;
    img.set_fill_amount(0.0f);
    out.stars[static_cast<std::size_t>(i)] = Handle<engine::Image>(img);
  }
  Object& reward = ui::rect(s, cleared, "Reward", {0.5f, 0}, {0, 246}, {600, 44}, {0.5f, 0});
  ui::label(s, reward, "+100 COINS", 32, ui::kAccent);
  add_result_button(cleared, "Restart", "RESTART", {0.5f, 1}, {-205, -62}, {180, 72}, &GamEPlaY::Restartonclick);
  add_result_button(cleared, "Next", "NEXT", {0.5f, 1}, {0, -62}, {200, 84}, &GamEPlaY::next, {0.2f, 0.55f, 0.25f, 0.95f});
  add_result_button(cleared, "Menu", "MENU", {0.5f, 1}, {205, -62}, {180, 72}, &GamEPlaY::loadmenu);
  out.result_kills = {failed_texts.kills, cleared_texts.kills};
  out.result_headshots = {failed_texts.headshots, cleared_texts.headshots};
  out.result_accuracy = {failed_texts.accuracy, cleared_texts.accuracy};
  out.result_time = {failed_texts.time, cleared_texts.time};

  // 4: loading.
  Object& loading = ui::screen(s, canvas, "LoadingScreen", false);
  ui::image(loading, {0.04f, 0.05f, 0.07f, 1}, true);
  Object& loading_text = ui::rect(s, loading, "Text", {0.5f, 0.5f}, {0, 0}, {600, 90});
  ui::label(s, loading_text, "LOADING...", 54, ui::kTextColor);
  out.screens[GamEPlaY::kLoadingScreen] = loading.handle();

  // 10: the result interlude, between the moment of the loss or clear and its screen; its
  // words follow which of the two it is.
  Object& interlude = ui::screen(s, canvas, "InterludeScreen", false);
  ui::image(interlude, {0, 0, 0, 0.35f}, true);
  Object& interlude_text = ui::rect(s, interlude, "Text", {0.5f, 0.5f}, {0, -35}, {800, 90});
  ui::image(interlude_text, {0, 0, 0, 0.55f});
  out.interlude_title = Handle<engine::Text>(ui::label(s, interlude_text, "LEVEL CLEARED", 64, ui::kTextColor));
  tall(interlude_text, {{0.5f, 0.5f}, {0, -20}, {680, 90}});  // under the wave's notice
  out.screens[GamEPlaY::kInterludeScreen] = interlude.handle();

  // The minimap and the overlays, over the screens, each in its own band of the screen.
  Object& map = ui::rect(s, canvas, "Minimap", {1, 0}, {-24, 86}, {160, 160}, {1, 0});
  map.get<engine::RectTransform>()->safe_area = true;
  ui::image(map, {0.08f, 0.12f, 0.10f, 0.75f});
  map.add<minimap::Minimap>().range = 35.0f;
  out.minimap = map.handle();
  Object& damage = s.create_object("DamageScreen", &canvas);
  damage.add<engine::RectTransform>().stretch();
  ui::image(damage, {1, 1, 1, 0.8f}).texture = hud_textures::vignette();  // a soft red all round
  out.damage = damage.handle();
  // A strike: a soft red vignette all round, a stronger glow on the side it came from (the top
  // edge for ahead), and an arrow by the screen's edge pointing at the creature that struck.
  Object& vignette = s.create_object("HurtVignette", &canvas);
  vignette.add<engine::RectTransform>().stretch();
  ui::image(vignette, {1, 1, 1, 0}).texture = hud_textures::vignette();  // fades after the flash above
  vignette.set_active(false);
  out.hurt_vignette = vignette.handle();
  struct EdgeSpot {
    const char* name;
    glm::vec2 anchor_min, anchor_max, size, pivot;
  };
  const EdgeSpot spots[4] = {{"HurtFront", {0.05f, 0}, {0.95f, 0}, {0, 150}, {0.5f, 0}},
                             {"HurtBack", {0.05f, 1}, {0.95f, 1}, {0, 150}, {0.5f, 1}},
                             {"HurtLeft", {0, 0.05f}, {0, 0.95f}, {200, 0}, {0, 0.5f}},
                             {"HurtRight", {1, 0.05f}, {1, 0.95f}, {200, 0}, {1, 0.5f}}};
  for (std::size_t e = 0; e < 4; ++e) {
    Object& edge = s.create_object(spots[e].name, &canvas);
    auto& rt = edge.add<engine::RectTransform>();
    rt.anchor_min = spots[e].anchor_min;
    rt.anchor_max = spots[e].anchor_max;
    rt.size = spots[e].size;
    rt.pivot = spots[e].pivot;
    ui::image(edge, {1, 1, 1, 0.8f}).texture = hud_textures::edge_glow(static_cast<int>(e));
    edge.set_active(false);
    out.hurt_edges[e] = edge.handle();
  }
  Object& arrow = ui::rect(s, canvas, "HurtArrow", {0.5f, 0.5f}, {0, 0}, {72, 72});
  ui::image(arrow, {1, 1, 1, 0.95f});
  arrow.set_active(false);
  out.hurt_arrow = arrow.handle();
  // The messages of a fight each have a slot of their own, clear of the crosshair (the sight
  // stays free to aim through) and of one another: the first-play hint in the top band under
  // the notices, HEADSHOT! under the crosshair, the wave's notice below it, between the thumbs'
  // buttons. Upright, the band between the top and the right thumb's fan is too short for two
  // of them under the crosshair: the wave's notice takes the top band's last row (kept below
  // where a banner pushes the notices to), HEADSHOT! the left, over the left thumb's row.
  Object& headshot = ui::rect(s, canvas, "Headshot", {0.5f, 0.5f}, {0, 96}, {360, 64});
  ui::image(headshot, {0.0f, 0.0f, 0.0f, 0.5f});
  ui::label(s, headshot, "HEADSHOT!", 44, {1.0f, 0.35f, 0.2f, 1});
  tall(headshot, {{0, 1}, {237, -524}, {360, 64}});
  out.headshot = headshot.handle();
  // Narrow enough to pass between the left thumb's column and ZOOM on a 16:9 screen.
  Object& wave = ui::rect(s, canvas, "WaveText", {0.5f, 0.5f}, {0, 184}, {370, 56}, {0.5f, 0});
  ui::image(wave, ui::kPanel);  // a dark backing: the light words read over snow and sky
  ui::label(s, wave, "NEW WAVE INCOMING", 34, ui::kAccent);
  tall(wave, {{0.5f, 0}, {0, 506}, {520, 56}, {0.5f, 0}});
  out.wave_text = wave.handle();
  Object& boss = ui::rect(s, play, "BossNotice", {0.5f, 0}, {0, 124}, {520, 36}, {0.5f, 0});
  ui::image(boss, ui::kPanel);
  ui::label(s, boss, "BOSS LEVEL: THE BRUTES ARE OUT", 26, {1.0f, 0.45f, 0.3f, 1});
  tall(boss, {{0.5f, 0}, {0, 362}, {520, 36}, {0.5f, 0}});
  out.boss_notice = boss.handle();

  // Over every screen: the player learns on any of them that progress could not be saved.
  Object& save_notice = s.create_object("SaveNotice", &canvas);
  auto& save_rect = save_notice.add<engine::RectTransform>();
  save_rect.stretch();
  save_rect.safe_area = true;
  auto& notice = save_notice.add<SaveNotice>();
  Object& notice_panel = ui::rect(s, save_notice, "Panel", {0.5f, 0}, {0, 164}, {560, 42}, {0.5f, 0});
  ui::image(notice_panel, ui::kPanel);
  notice.label = Handle<engine::Text>(ui::label(s, notice_panel, SaveNotice::kUnsavedText, 26));
  notice.panel = notice_panel.handle();
  tall(notice_panel, {{0.5f, 0}, {0, 404}, {560, 42}, {0.5f, 0}});

  // The HUD's own parts, on the canvas.
  auto& readout = canvas.add<HudReadout>();
  readout.kills_left = out.kills_left;
  readout.wave_name = out.wave_parts[0];
  readout.wave_count = out.wave_parts[1];
  readout.wave_waiting = out.wave_parts[2];
  readout.speed_panel = out.speed_panel;
  auto& results = canvas.add<ResultPanel>();
  results.interlude_title = out.interlude_title;
  results.kills = out.result_kills;
  results.headshots = out.result_headshots;
  results.accuracy = out.result_accuracy;
  results.time = out.result_time;
  results.stars = out.stars;
  auto& fight = canvas.add<CombatFeedback>();
  fight.markers = out.markers;
  fight.edges = out.hurt_edges;
  fight.vignette = out.hurt_vignette;
  fight.arrow = out.hurt_arrow;
  fight.arrow_textures = hud_textures::arrows(CombatFeedback::kArrowTurns);
  fight.headshot_ring = out.headshot_ring;
  auto& cues = canvas.add<engine::AudioSource>();
  cues.volume = mix::kFeedback;
  fight.source = Handle<engine::AudioSource>(cues);
  out.feedback = Handle<CombatFeedback>(fight);
  return out;
}

}  // namespace game
