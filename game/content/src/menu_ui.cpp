// The menu canvas: home (0), loading (4), level list (5), shop (6) and settings (7), the coin
// panel, the save notice and the keyboard focus over them.
//
// [SECTION] building blocks  [SECTION] screens

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/platform/platform.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/SaveNotice.hpp"
#include "game/content/level_scene.hpp"
#include "game/content/menu_scene.hpp"
#include "game/content/native_ad_panel.hpp"
#include "game/screens/ui_kit.hpp"
#include "game/content/weapon_content.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/KeyboardFocus.hpp"
#include "level_variants.hpp"
#include "menu_parts.hpp"
#include "game/CarriedWeaponView.hpp"
#include "game/CoinPanelView.hpp"
#include "game/LevelCardView.hpp"
#include "game/LevelListHint.hpp"
#include "game/LoadingView.hpp"
#include "game/ShopView.hpp"
#include "game/SettingsPages.hpp"
#include "game/SettingsView.hpp"

namespace game {
namespace {

// A level's name, from its variant's look.
std::string level_name(int level) { return level_look(level).name; }

using engine::Handle;
using engine::Object;
using engine::Scene;

// Colours are red, green, blue and alpha from 0 to 1. The fills stay below alpha 1, so what lies
// behind a panel or button shows through a little, while kMuted, used for secondary text, is
// opaque.
const glm::vec4 kGreen{0.20f, 0.62f, 0.30f, 0.95f};
const glm::vec4 kOrange{0.93f, 0.52f, 0.12f, 0.97f};
const glm::vec4 kDeep{0.06f, 0.08f, 0.12f, 0.86f};
const glm::vec4 kRed{0.80f, 0.18f, 0.14f, 0.95f};
const glm::vec4 kMuted{0.70f, 0.74f, 0.80f, 1.0f};

// ---------------------------------------------------------------------------------------------
// [SECTION] building blocks

// A button with a darker lower edge, a light rim and a bold centred label.
engine::Button& menu_button(Scene& s, Object& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                            glm::vec2 offset, glm::vec2 size, glm::vec4 color = ui::kButton, float font = 0.0f,
                            glm::vec2 pivot = glm::vec2(0.5f)) {
  Object& o = ui::rect(s, parent, name, anchor, offset, size, pivot);
  ui::image(o, color, true);
  // The shade and rim are fixed to size.x when the button is built, so resizing the button's rect
  // later leaves them at the old width. They are made before the label, which is therefore drawn
  // over them.
  Object& shade = ui::rect(s, o, "Shade", {0.5f, 1.0f}, {0, 0}, {size.x, 8}, {0.5f, 1.0f});
  ui::image(shade, {0, 0, 0, 0.28f});
  Object& rim = ui::rect(s, o, "Rim", {0.5f, 0.0f}, {0, 0}, {size.x, 3}, {0.5f, 0.0f});
  ui::image(rim, {1, 1, 1, 0.22f});
  // The largest font at which the text should fit on one line, taking a glyph as 0.62 of the font
  // size and keeping 10 units free at each side. "SETTINGS" in a 212 wide button gives 192 / (0.62
  // * 8), about 38.7, so the requested 28 stands. The max with 1 keeps an empty text from dividing
  // by zero.
  const float fit = (size.x - 20.0f) / (0.62f * static_cast<float>(std::max<std::size_t>(text.size(), 1)));
  // A font of 0 means it is derived from the height and capped at 34: a height of 80 gives 28.8,
  // while 96 gives 34.56 and is cut to 34.
  const float want = font > 0.0f ? font : std::min(size.y * 0.36f, 34.0f);
  ui::label(s, o, text, std::min(want, fit));
  // Callers get the Button and reach the rect, the label and the active flag through its object().
  return o.add<engine::Button>();
}

// Calls `op` on the menu after the click sound, if the menu is still there.
void on_click(engine::Button& b, Handle<menucode> menu, std::function<void(menucode&)> op) {
  // The handler is appended, so wiring one button twice would play the sound and run both
  // operations. It captures the menu as a handle and looks it up at each click, because the button
  // can still exist when the menu is gone; the click then does nothing.
  b.on_click.push_back([menu, op] {
    if (menucode* m = menu.get()) {
      m->btnsound();
      op(*m);
    }
  });
}

Object& panel(Scene& s, Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
              glm::vec4 color = kDeep, glm::vec2 pivot = glm::vec2(0.5f)) {
  // The pivot is the point of the panel that lands on anchor plus offset. With the default centre
  // pivot, a panel anchored to a screen edge would reach half its size past that point, so edge
  // panels pass a pivot on the same edge.
  Object& o = ui::rect(s, parent, name, anchor, offset, size, pivot);
  ui::image(o, color);
  return o;
}

engine::Text& text_at(Scene& s, Object& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                      glm::vec2 offset, glm::vec2 size, float font, glm::vec4 color = ui::kTextColor,
                      engine::Text::Align align = engine::Text::Align::center, glm::vec2 pivot = glm::vec2(0.5f)) {
  // The text gets a rect of its own, so the alignment works inside `size` and not across the whole
  // parent. Callers that change the text later keep the returned Text in a handle.
  Object& o = ui::rect(s, parent, name, anchor, offset, size, pivot);
  return ui::label(s, o, text, font, color, align);
}

// A gold coin: two discs.
void coin_icon(Scene& s, Object& parent, glm::vec2 anchor, glm::vec2 offset, float size) {
  Object& outer = ui::rect(s, parent, "Coin", anchor, offset, {size, size});
  // The radial fill is what turns the square image into a disc. The sizes follow from `size`: a
  // coin of 56 has a face of about 40 and a "$" of font 28.
  ui::image(outer, {0.85f, 0.58f, 0.10f, 1}).fill = engine::Image::Fill::radial;
  Object& inner = ui::rect(s, outer, "Face", {0.5f, 0.5f}, {0, 0}, {size * 0.72f, size * 0.72f});
  ui::image(inner, {1.0f, 0.80f, 0.28f, 1}).fill = engine::Image::Fill::radial;
  ui::label(s, inner, "$", size * 0.5f, {0.70f, 0.45f, 0.05f, 1});
}

// A padlock: a shackle of three bars over a body.
void lock_icon(Scene& s, Object& parent, glm::vec2 anchor, glm::vec2 offset, float size, glm::vec4 color) {
  Object& root = ui::rect(s, parent, "LockIcon", anchor, offset, {size, size});
  // Offsets are fractions of `size` from the centre, with y growing downwards. At size 100 the
  // side bars reach 30 to each side, flush with the 60 wide top bar, and end at y -2, below the
  // body's upper edge at -7, so no gap shows. The parts overlap, so a translucent colour would
  // look denser there; the callers pass alpha 1.
  const float bar = size * 0.12f;
  ui::image(ui::rect(s, root, "ShackleL", {0.5f, 0.5f}, {-size * 0.24f, -size * 0.2f}, {bar, size * 0.36f}), color);
  ui::image(ui::rect(s, root, "ShackleR", {0.5f, 0.5f}, {size * 0.24f, -size * 0.2f}, {bar, size * 0.36f}), color);
  ui::image(ui::rect(s, root, "ShackleTop", {0.5f, 0.5f}, {0, -size * 0.36f}, {size * 0.6f, bar}), color);
  ui::image(ui::rect(s, root, "Body", {0.5f, 0.5f}, {0, size * 0.18f}, {size * 0.72f, size * 0.5f}), color);
  ui::image(ui::rect(s, root, "Keyhole", {0.5f, 0.5f}, {0, size * 0.16f}, {size * 0.1f, size * 0.2f}), {0, 0, 0, 0.7f});
}

// A frame of four bars round the parent's rect, outside it by `gap`.
Object& frame(Scene& s, Object& parent, glm::vec2 size, float width, float gap, glm::vec4 color) {
  Object& root = ui::rect(s, parent, "Frame", {0.5f, 0.5f}, {0, 0}, size);
  // `size` has to be the parent's own size, as the bars are placed from the centre and not from
  // the parent's edges. For a level card of 272 by 178 with gap 4 and width 5, outer is 280 by
  // 186, so each bar covers 4 units outside the card's edge and 1 unit inside it.
  const glm::vec2 outer = size + glm::vec2(2 * gap);
  ui::image(ui::rect(s, root, "Top", {0.5f, 0.5f}, {0, -outer.y * 0.5f + width * 0.5f}, {outer.x, width}), color);
  ui::image(ui::rect(s, root, "Bottom", {0.5f, 0.5f}, {0, outer.y * 0.5f - width * 0.5f}, {outer.x, width}), color);
  ui::image(ui::rect(s, root, "Left", {0.5f, 0.5f}, {-outer.x * 0.5f + width * 0.5f, 0}, {width, outer.y}), color);
  ui::image(ui::rect(s, root, "Right", {0.5f, 0.5f}, {outer.x * 0.5f - width * 0.5f, 0}, {width, outer.y}), color);
  return root;
}

// A dark band along the top (or bottom) edge of `parent` that fades out towards the middle,
// as a stack of thin strips.
void fade_band(Scene& s, Object& parent, const char* name, bool top, float height, float alpha) {
  constexpr int kStrips = 40;
  Object& band = s.create_object(name, &parent);
  auto& rt = band.add<engine::RectTransform>();
  // The anchors span the parent from side to side, so the size of 0 in x adds nothing to that
  // width and the band follows the width of the screen. The strips below repeat this inside the
  // band.
  rt.anchor_min = {0, top ? 0.0f : 1.0f};
  rt.anchor_max = {1, top ? 0.0f : 1.0f};
  rt.pivot = {0.5f, top ? 0.0f : 1.0f};
  rt.size = {0, height};
  const float strip = height / kStrips;
  for (int i = 0; i < kStrips; ++i) {
    const float k = 1.0f - static_cast<float>(i) / kStrips;  // 1 at the edge
    Object& o = s.create_object("Strip", &band);
    auto& r = o.add<engine::RectTransform>();
    r.anchor_min = {0, top ? 0.0f : 1.0f};
    r.anchor_max = {1, top ? 0.0f : 1.0f};
    r.pivot = {0.5f, top ? 0.0f : 1.0f};
    // Strips are stacked away from the edge: downwards, with positive y, from the top and upwards,
    // with negative y, from the bottom. For the 260 high top band a strip is 6.5 high and strip 20
    // starts at 130.
    r.anchored_position = {0, top ? strip * static_cast<float>(i) : -strip * static_cast<float>(i)};
    r.size = {0, strip};
    // Squaring k makes the band thin out quickly at first and end without a visible line. With
    // alpha 0.75 the edge strip has 0.75, the middle one (k 0.5) about 0.19 and the last one (k
    // 0.025) almost nothing.
    ui::image(o, {0.02f, 0.02f, 0.05f, alpha * k * k});
  }
}

// A screen of the menu canvas with a soft dark band at its top and bottom over the world.
Object& menu_screen(Scene& s, Object& canvas, const std::string& name) {
  Object& o = ui::screen(s, canvas, name, false);
  // The bands are made before the controls of the screen, so they darken the world and lie under
  // the texts and buttons added later.
  fade_band(s, o, "TopShade", true, 260, 0.75f);
  fade_band(s, o, "BottomShade", false, 240, 0.75f);
  return o;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] screens

void build_home(Scene& s, Object& screen, Handle<menucode> menu, menucode& m) {
  // The title and the main buttons are one column, which steps down as a whole under a
  // banner; short enough that it then still clears the bottom row.
  Object& column = ui::rect(s, screen, "Column", {0, 0}, {64, 44}, {760, 450}, {0, 0});
  Object& title = ui::rect(s, column, "Title", {0, 0}, {0, 0}, {760, 88}, {0, 0});
  ui::label(s, title, "WAVE SHOOTER", 80, ui::kAccent, engine::Text::Align::left);
  text_at(s, column, "Tagline", "HOLD THE LINE. SURVIVE THE WAVES.", {0, 0}, {4, 92}, {560, 30}, 24, kMuted,
          engine::Text::Align::left, {0, 0});

  on_click(menu_button(s, column, "Play", "PLAY", {0, 0}, {0, 134}, {440, 100}, kOrange, 52, {0, 0}), menu,
           [](menucode& x) { x.goTOLevels(); });
  engine::Button& shop = menu_button(s, column, "Shop", "WEAPON SHOP", {0, 0}, {0, 246}, {440, 96}, ui::kButton, 34, {0, 0});
  on_click(shop, menu, [](menucode& x) { x.ScreenChange(kShopScreen); });
  // The button's label moves up to make room for the weapon the player carries.
  shop.object().find_child("Label")->get<engine::RectTransform>()->place({0.5f, 0}, {0, 10}, {420, 48}, {0.5f, 0});
  auto& carried = text_at(s, shop.object(), "Carried", "", {0.5f, 1}, {0, -12}, {420, 28}, 20, ui::kAccent,
                          engine::Text::Align::center, {0.5f, 1});
  shop.object().add<CarriedWeaponView>().text = Handle<engine::Text>(carried);
  on_click(menu_button(s, column, "Settings", "SETTINGS", {0, 0}, {0, 354}, {212, 96}, ui::kButton, 28, {0, 0}), menu,
           [](menucode& x) { x.ScreenChange(kSettingsScreen); });
  on_click(menu_button(s, column, "WatchVideo", "FREE COINS", {0, 0}, {228, 354}, {212, 96}, kGreen, 28, {0, 0}), menu,
           [](menucode& x) { x.watchVideo(); });
  // The notice of a FREE COINS tap with no video to play, shown as the shop's refusal is.
  Object& no_video = ui::rect(s, screen, "NoVideo", {0.5f, 0.5f}, {0, 40}, {640, 90});  // clear of the native ad
  ui::image(no_video, {0.55f, 0.07f, 0.06f, 0.94f});
  text_at(s, no_video, "NoVideoText", "No video available right now", {0.5f, 0.5f}, {0, 0}, {620, 50}, 36, ui::kTextColor,
          engine::Text::Align::center, {0.5f, 0.5f});
  no_video.set_active(false);
  m.noVideoNotice = no_video.handle();

  // The maker's other games and the developer page, bottom right.
  text_at(s, screen, "MoreGamesTitle", "MORE GAMES", {1, 1}, {-64, -128}, {560, 34}, 24, kMuted, engine::Text::Align::right,
          {1, 1});
  struct Game {
    const char* name;
    const char* text;
    glm::vec4 color;
    void (menucode::*op)();
  };
  const Game games[] = {{"MarrowickGame", "MW", {0.55f, 0.22f, 0.20f, 0.95f}, &menucode::MarrowickGame},
                        {"fennowGame", "FN", {0.20f, 0.45f, 0.30f, 0.95f}, &menucode::fennowGame},
                        {"BrindleGame", "BR", {0.25f, 0.32f, 0.58f, 0.95f}, &menucode::BrindleGame},
                        {"TamselGame", "TS", {0.55f, 0.42f, 0.15f, 0.95f}, &menucode::TamselGame}};
  for (int i = 0; i < 4; ++i) {
    const Game& g = games[i];
    auto op = g.op;
    on_click(menu_button(s, screen, g.name, g.text, {1, 1}, {-64 - 108.0f * static_cast<float>(4 - i), -24}, {96, 96},
                         g.color, 32, {1, 1}),
             menu, [op](menucode& x) { (x.*op)(); });
  }
  on_click(menu_button(s, screen, "MoreGames", "MORE", {1, 1}, {-64, -24}, {96, 96}, ui::kButton, 26, {1, 1}), menu,
           [](menucode& x) { x.MoreGames(); });

  // The native ad, where the view of the map leaves room for it, under the coin balance.
  build_native_ad_panel(s, screen, {1, 0}, {-64 - kNativePanelSize.x * 0.5f, 160 + kNativePanelSize.y * 0.5f});

  // Quit, behind a question, where the platform lets an app end itself; and the menu sound.
  const bool can_quit = s.engine().platform().can_quit();
  engine::Button& quit = menu_button(s, screen, "Quit", "QUIT", {0, 1}, {64, -24}, {160, 96}, ui::kButton, 28, {0, 1});
  quit.object().set_active(can_quit);
  Object& sound = panel(s, screen, "SoundPanel", {0, 1}, {can_quit ? 240.0f : 64.0f, -24}, {380, 96}, kDeep, {0, 1});
  text_at(s, sound, "SoundLabel", "SOUND", {0, 0.5f}, {20, 0}, {100, 40}, 24, kMuted, engine::Text::Align::left, {0, 0.5f});
  Object& slider_object = ui::rect(s, sound, "SoundSlider", {0, 0.5f}, {120, 0}, {236, 56}, {0, 0.5f});
  auto& slider = slider_object.add<engine::Slider>();
  m.Sound_slider = Handle<engine::Slider>(slider);

  // The question sits over everything else of the home screen.
  Object& confirm = ui::screen(s, screen, "QuitConfirm", false);
  on_click(quit, menu, [c = confirm.handle()](menucode&) {
    if (Object* o = c.get()) o->set_active(true);
  });
  ui::image(confirm, {0, 0, 0, 0.6f}, true);
  Object& box = panel(s, confirm, "Panel", {0.5f, 0.5f}, {0, 0}, {620, 330}, {0.07f, 0.09f, 0.13f, 0.97f});
  text_at(s, box, "Question", "QUIT THE GAME?", {0.5f, 0}, {0, 40}, {580, 70}, 50, ui::kTextColor,
          engine::Text::Align::center, {0.5f, 0});
  text_at(s, box, "Note", "Your coins and weapons are saved.", {0.5f, 0}, {0, 120}, {580, 40}, 26, kMuted,
          engine::Text::Align::center, {0.5f, 0});
  on_click(menu_button(s, box, "QuitYes", "YES", {0.5f, 1}, {-140, -40}, {240, 100}, kRed, 34, {0.5f, 1}), menu,
           [](menucode& x) { x.yes_to_Exit(); });
  on_click(menu_button(s, box, "QuitNo", "NO", {0.5f, 1}, {140, -40}, {240, 100}, ui::kButton, 34, {0.5f, 1}), menu,
           [c = confirm.handle()](menucode&) {
             if (Object* o = c.get()) o->set_active(false);
           });
}

void build_level_list(Scene& s, Object& screen, Handle<menucode> menu, menucode& m) {
  text_at(s, screen, "Title", "SELECT LEVEL", {0.5f, 0}, {0, 44}, {640, 80}, 62, ui::kAccent, engine::Text::Align::center,
          {0.5f, 0});
  on_click(menu_button(s, screen, "Back", "BACK", {0, 0}, {40, 40}, {200, 96}, ui::kButton, 30, {0, 0}), menu,
           [](menucode& x) { x.ScreenChange(menucode::kHomeScreen); });
  // The cards under the title row, as one block that steps down with it under a banner.
  const glm::vec2 card(272, 160);
  const glm::vec2 gap(22.0f, 14.0f);
  Object& cards = ui::rect(s, screen, "Cards", {0.5f, 0}, {0, 148}, {4 * card.x + 3 * gap.x, 2 * card.y + gap.y}, {0.5f, 0});
  for (int i = 0; i < kLevelVariantCount; ++i) {
    const LevelLook look = level_look(i);
    const int col = i % 4;
    const int row = i / 4;
    const glm::vec2 at(static_cast<float>(col) * (card.x + gap.x), static_cast<float>(row) * (card.y + gap.y));
    Object& o = ui::rect(s, cards, "Level" + std::to_string(i), {0, 0}, at, card, {0, 0});
    ui::image(o, {0.09f, 0.11f, 0.15f, 0.94f}, true);
    auto& b = o.add<engine::Button>();
    b.interactable = false;          // the refresh enables the unlocked ones
    b.disabled_tint = {1, 1, 1, 1};  // the lock shows it instead
    // A little picture of the map: sky, ground, buildings.
    Object& pic = ui::rect(s, o, "Picture", {0.5f, 0}, {0, 8}, {card.x - 16, 86}, {0.5f, 0});
    ui::image(pic, glm::vec4(look.sky, 1));
    ui::image(ui::rect(s, pic, "Ground", {0.5f, 1}, {0, 0}, {card.x - 16, 40}, {0.5f, 1}), look.ground);
    ui::image(ui::rect(s, pic, "HouseA", {0, 1}, {30, -30}, {70, 46}, {0, 1}), look.structure);
    ui::image(ui::rect(s, pic, "HouseB", {0, 1}, {150, -30}, {48, 62}, {0, 1}),
              look.structure * glm::vec4(0.8f, 0.8f, 0.8f, 1));
    ui::image(ui::rect(s, pic, "Roof", {0, 1}, {24, -76}, {82, 10}, {0, 1}), look.accent);
    ui::image(ui::rect(s, pic, "Tower", {1, 1}, {-26, -30}, {14, 52}, {1, 1}), look.accent);
    text_at(s, o, "Number", "LEVEL " + std::to_string(i + 1), {0.5f, 1}, {0, -30}, {card.x - 20, 34}, 30, ui::kTextColor,
            engine::Text::Align::center, {0.5f, 1});
    text_at(s, o, "MapName", look.name, {0.5f, 1}, {0, -6}, {card.x - 20, 24}, 21, ui::kAccent, engine::Text::Align::center,
            {0.5f, 1});
    Object& lock = ui::screen(s, o, "Locked", true);
    ui::image(lock, {0.02f, 0.03f, 0.05f, 0.72f});
    lock_icon(s, lock, {0.5f, 0.5f}, {0, -38}, 50, {0.85f, 0.86f, 0.9f, 1});
    text_at(s, lock, "LockedText", "LOCKED", {0.5f, 0.5f}, {0, 2}, {card.x, 30}, 22, kMuted);
    Object& cleared = ui::rect(s, o, "Cleared", {1, 0}, {-12, 14}, {110, 28}, {1, 0});
    ui::image(cleared, {0.15f, 0.50f, 0.25f, 0.92f});
    ui::label(s, cleared, "CLEARED", 18);
    cleared.set_active(false);
    Object& chosen = frame(s, o, card, 5, 4, ui::kAccent);
    chosen.set_active(false);
    on_click(b, menu, [i](menucode& x) { x.onClick_btn(i); });
    auto& view = o.add<LevelCardView>();
    view.level = i;
    view.button = Handle<engine::Button>(b);
    view.lock = lock.handle();
    view.chosen = chosen.handle();
    view.cleared = cleared.handle();
    view.menu = menu;
    m.level.push_back(Handle<engine::Button>(b));
  }
  auto& hint = text_at(s, screen, "Hint", "CHOOSE A LEVEL", {0.5f, 1}, {0, -40}, {540, 40}, 30, ui::kTextColor,
                       engine::Text::Align::center, {0.5f, 1});
  auto& hint_view = screen.add<LevelListHint>();
  hint_view.text = Handle<engine::Text>(hint);
  hint_view.menu = menu;
  hint_view.level_name = level_name;
  engine::Button& start = menu_button(s, screen, "Start", "START", {1, 1}, {-40, -18}, {320, 112}, kOrange, 50, {1, 1});
  on_click(start, menu, [](menucode& x) { x.NextLvlbtn(); });
  start.object().set_active(false);  // shown once a level is chosen
  m.levelNextbtn = start.object().handle();
}

void build_shop(Scene& s, Object& screen, Handle<menucode> menu, menucode& m, const WeaponStage& stage) {
  text_at(s, screen, "Title", "WEAPON SHOP", {0.5f, 0}, {0, 34}, {600, 40}, 32, kMuted, engine::Text::Align::center,
          {0.5f, 0});
  on_click(menu_button(s, screen, "Back", "BACK", {0, 0}, {40, 40}, {200, 96}, ui::kButton, 30, {0, 0}), menu,
           [](menucode& x) { x.WeaponBacck(); });
  // Between the back button and the coins, clear of the arrows also once stepped down.
  auto& name = text_at(s, screen, "WeaponName", "", {0.5f, 0}, {0, 112}, {640, 70}, 64, ui::kAccent);
  auto& kind = text_at(s, screen, "WeaponKind", "", {0.5f, 0}, {0, 166}, {600, 32}, 24, kMuted);
  auto& counter = text_at(s, screen, "Counter", "", {1, 0}, {-48, 150}, {200, 32}, 24, kMuted, engine::Text::Align::right,
                          {1, 0.5f});

  engine::Button& left = menu_button(s, screen, "Left", "<", {0.5f, 0.5f}, {-420, -20}, {120, 120}, ui::kButton, 60);
  on_click(left, menu, [](menucode& x) { x.left(); });
  m.left_btn = left.object().handle();
  engine::Button& right = menu_button(s, screen, "Right", ">", {0.5f, 0.5f}, {420, -20}, {120, 120}, ui::kButton, 60);
  on_click(right, menu, [](menucode& x) { x.right(); });
  m.right_btn = right.object().handle();

  // The lock over a weapon that is not owned, and the notice of a refused purchase.
  Object& lock = ui::rect(s, screen, "Lock", {0.5f, 0.5f}, {250, -120}, {150, 56});
  ui::image(lock, {0.05f, 0.06f, 0.09f, 0.85f});
  lock_icon(s, lock, {0, 0.5f}, {30, 0}, 40, {0.9f, 0.9f, 0.95f, 1});
  text_at(s, lock, "LockedText", "LOCKED", {0, 0.5f}, {58, 0}, {90, 40}, 22, ui::kTextColor, engine::Text::Align::left,
          {0, 0.5f});
  m.lockImage = lock.handle();
  // Beside the weapon's name and kind: they step down under a banner together.
  lock.get<engine::RectTransform>()->clear_of_overlays = true;
  Object& equipped = ui::rect(s, screen, "Equipped", {0.5f, 0.5f}, {250, -120}, {180, 56});
  equipped.get<engine::RectTransform>()->clear_of_overlays = true;
  ui::image(equipped, {0.15f, 0.45f, 0.22f, 0.9f});
  ui::label(s, equipped, "EQUIPPED", 24);
  Object& notice = ui::rect(s, screen, "Nums_Coin", {0.5f, 0.5f}, {0, -20}, {640, 110});
  ui::image(notice, {0.55f, 0.07f, 0.06f, 0.94f});
  text_at(s, notice, "NoticeTitle", "NOT ENOUGH COINS", {0.5f, 0}, {0, 12}, {620, 50}, 44, ui::kTextColor,
          engine::Text::Align::center, {0.5f, 0});
  text_at(s, notice, "NoticeHint", "Clear levels or watch a video to earn more.", {0.5f, 0}, {0, 66}, {620, 30}, 22,
          {1, 0.85f, 0.8f, 1}, engine::Text::Align::center, {0.5f, 0});
  notice.set_active(false);
  m.Nums_Coin = notice.handle();

  // The weapon's numbers, to compare.
  Object& stats = panel(s, screen, "Stats", {0.5f, 1}, {0, -150}, {1080, 96}, kDeep, {0.5f, 1});
  auto& view = screen.parent()->add<ShopView>();  // on the canvas: it hides the stage with the shop
  for (int i = 0; i < kShopStatCount; ++i) {
    const float x = 20.0f + 265.0f * static_cast<float>(i);
    view.labels[i] = Handle<engine::Text>(text_at(s, stats, std::string("StatName") + std::to_string(i), "", {0, 0}, {x, 12},
                                                  {150, 30}, 20, kMuted, engine::Text::Align::left, {0, 0}));
    view.values[i] = Handle<engine::Text>(text_at(s, stats, std::string("StatValue") + std::to_string(i), "", {0, 0},
                                                  {x + 240, 12}, {90, 30}, 22, ui::kTextColor, engine::Text::Align::right,
                                                  {1, 0}));
    view.bars[i] = Handle<engine::Image>(
        ui::bar(s, stats, std::string("StatBar") + std::to_string(i), {0, 0}, {x, 54}, {240, 22}, ui::kAccent));
  }

  // Price and buy, or select for a weapon the player owns.
  Object& price = panel(s, screen, "PriceBar", {0.5f, 1}, {-170, -30}, {300, 100}, kDeep);
  price.get<engine::RectTransform>()->pivot = {0.5f, 1};
  coin_icon(s, price, {0, 0.5f}, {56, 0}, 56);
  m.pricebar = Handle<engine::Text>(text_at(s, price, "Price", "0", {0, 0.5f}, {100, 0}, {180, 60}, 44, ui::kAccent,
                                            engine::Text::Align::left, {0, 0.5f}));
  m.priceBar = price.handle();
  engine::Button& buy = menu_button(s, screen, "Buy", "BUY", {0.5f, 1}, {170, -30}, {300, 100}, kGreen, 44, {0.5f, 1});
  on_click(buy, menu, [](menucode& x) { x.BuyFunction(); });
  m.buyBtn = buy.object().handle();
  engine::Button& select = menu_button(s, screen, "Select", "SELECT", {0.5f, 1}, {0, -30}, {380, 100}, kOrange, 44,
                                       {0.5f, 1});
  on_click(select, menu, [](menucode& x) { x.WeaponSelect(); });
  m.nextButonOn = select.object().handle();

  if (ShopStageFit* fit = stage.fit.get()) {
    fit->left_arrow = left.object().handle();
    fit->right_arrow = right.object().handle();
    fit->above = kind.object().handle();
    fit->below = stats.handle();
  }
  view.menu = menu;
  view.stage = stage.root;
  view.name = Handle<engine::Text>(name);
  view.kind = Handle<engine::Text>(kind);
  view.counter = Handle<engine::Text>(counter);
  view.equipped = equipped.handle();
  m.Weapon = stage.displays;
}

void build_loading(Scene& s, Object& screen) {
  ui::image(screen, {0.03f, 0.04f, 0.06f, 0.97f}, true);
  auto& title = text_at(s, screen, "Level", "", {0.5f, 0.5f}, {0, -90}, {1000, 60}, 46, ui::kAccent);
  text_at(s, screen, "Text", "LOADING...", {0.5f, 0.5f}, {0, -20}, {800, 60}, 40);
  engine::Image& bar = ui::bar(s, screen, "Progress", {0.5f, 0.5f}, {-300, 30}, {600, 18}, ui::kAccent);
  text_at(s, screen, "Tip", "TIP: A HEADSHOT TAKES THE MOST HEALTH. STAND IN A GREEN ZONE TO HEAL.", {0.5f, 1}, {0, -60},
          {1200, 34}, 24, kMuted, engine::Text::Align::center, {0.5f, 1});
  auto& view = screen.parent()->add<LoadingView>();
  view.screen = screen.handle();
  view.bar = Handle<engine::Image>(bar);
  view.title = Handle<engine::Text>(title);
  view.level_name = level_name;
}

}  // namespace

void build_menu_ui(Scene& s, menucode& m, const MenuSettings& settings, const WeaponStage& stage) {
  const Handle<menucode> menu(m);
  Object& canvas = s.create_object("Canvas");
  // Scaled to fit whole, as the HUD: a tablet or a portrait window gets more room, not less.
  canvas.add<engine::Canvas>().scale_mode = engine::Canvas::Scale::fit;
  m.menuScreen.resize(kMenuScreenCount);
  auto make = [&](int number, const std::string& name) -> Object& {
    Object& screen = menu_screen(s, canvas, name);
    m.menuScreen[static_cast<std::size_t>(number)] = screen.handle();
    return screen;
  };
  build_home(s, make(menucode::kHomeScreen, "HomeScreen"), menu, m);
  build_level_list(s, make(menucode::kLevelListScreen, "LevelListScreen"), menu, m);
  build_shop(s, make(kShopScreen, "ShopScreen"), menu, m, stage);
  const Handle<SettingsPages> settings_pages(build_settings_screen(s, make(kSettingsScreen, "SettingsScreen"), [menu] {
    if (menucode* x = menu.get()) {
      x->btnsound();
      x->ScreenChange(menucode::kHomeScreen);
    }
  }));
  // The coin balance, over every screen but the loading screen.
  Object& coins = panel(s, canvas, "CoinPanel", {1, 0}, {-40, 40}, {270, 84}, kDeep, {1, 0});
  coin_icon(s, coins, {0, 0.5f}, {46, 0}, 54);
  m.coinbar1 = Handle<engine::Text>(
      text_at(s, coins, "Coins", "0", {0, 0.5f}, {84, 0}, {170, 60}, 42, ui::kAccent, engine::Text::Align::left, {0, 0.5f}));
  auto& coin_view = canvas.add<CoinPanelView>();
  coin_view.menu = menu;
  coin_view.panel = coins.handle();
  // Loading last: it covers everything.
  Object& loading = ui::screen(s, canvas, "LoadingScreen", false);
  m.menuScreen[menucode::kLoadingScreen] = loading.handle();
  build_loading(s, loading);

  // Over every screen: the player learns that progress could not be saved.
  Object& save_notice = s.create_object("SaveNotice", &canvas);
  save_notice.add<engine::RectTransform>().stretch();
  auto& notice = save_notice.add<SaveNotice>();
  Object& notice_panel = ui::rect(s, save_notice, "Panel", {0.5f, 1}, {0, -200}, {560, 46}, {0.5f, 1});
  ui::image(notice_panel, kDeep);
  notice.label = Handle<engine::Text>(ui::label(s, notice_panel, SaveNotice::kUnsavedText, 28));
  notice.panel = notice_panel.handle();

  // Under a banner (at the top, on a phone) every screen's top row steps down, the coins too.
  ui::keep_clear_of_banners(canvas);

  // The keys: the focus moves over the shown screen (or the quit question); Escape goes back.
  Object& home = *m.menuScreen[menucode::kHomeScreen].get();
  const Handle<Object> confirm = home.find_child("QuitConfirm")->handle();
  KeyboardFocus& focus = add_keyboard_focus(s, canvas);
  focus.root = [menu, confirm]() -> Object* {
    const menucode* x = menu.get();
    if (x == nullptr) return nullptr;
    if (Object* c = confirm.get(); c != nullptr && c->active_in_hierarchy()) return c;
    if (x->screenno < 0 || x->screenno >= static_cast<int>(x->menuScreen.size())) return nullptr;
    return x->menuScreen[static_cast<std::size_t>(x->screenno)].get();
  };
  focus.back = [menu, confirm, settings_pages] {
    menucode* x = menu.get();
    if (x == nullptr) return;
    Object* c = confirm.get();
    SettingsPages* pages = settings_pages.get();
    if (x->screenno == kSettingsScreen && pages != nullptr && pages->back()) {
      // a wait for a key stopped, or the key bindings page left for the settings
    } else if (c != nullptr && c->active_in_hierarchy()) {
      c->set_active(false);
    } else if (x->screenno == menucode::kHomeScreen) {
      if (!x->engine().platform().can_quit()) return;  // nowhere to go back to
      if (c != nullptr) c->set_active(true);           // back from home asks whether to quit
    } else if (x->screenno == kShopScreen) {
      x->WeaponBacck();
    } else if (x->screenno == menucode::kLevelListScreen || x->screenno == kSettingsScreen) {
      x->ScreenChange(menucode::kHomeScreen);
    } else {
      return;  // loading: no way back
    }
    x->btnsound();
  };

  // While the key bindings page waits for a key, the keys are its own.
  focus.keys_taken = [settings_pages] {
    const SettingsPages* pages = settings_pages.get();
    return pages != nullptr && pages->taking_keys();
  };

  m.btnclip = settings.button_click;
  if (engine::Slider* sl = m.Sound_slider.get()) sl->set_value(settings.sound_volume);
}

}  // namespace game
