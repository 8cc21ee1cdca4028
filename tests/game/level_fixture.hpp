#pragma once
// The real level scene, loaded on a test engine with a fresh store and fresh statics.

#include <cmath>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/Cleared.hpp"
#include "game/GamEPlaY.hpp"
#include "game/SniperScriptKTSR.hpp"
#include "game/content/scenes.hpp"
#include "game/gunHandler.hpp"
#include "game/jumpScript.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/statics.hpp"
#include "test_engine.hpp"

namespace test {

constexpr double kFrame = 0.02;  // one physics step per frame: exact timings
// Frame lengths the level is run at: 30 and 60 frames a second (two steps in some frames, none
// in others) and one physics step per frame.
constexpr double kFrameLengths[] = {1.0 / 30.0, 1.0 / 60.0, kFrame};

struct Level {
  TestEngine t;
  double frame = kFrame;  // the length of every frame the fixture runs [Units: s]
  explicit Level(int level = 0, int weapon = -1, double frame_seconds = kFrame) : frame(frame_seconds) {
    game::reset_statics();
    menucode::level_no = level;
    if (weapon >= 0) t.prefs.write_int(game::keys::kSelectWeapon, weapon);
    t.engine.set_screen_size(1280, 720);
    game::register_scenes(t.engine);
    t.engine.load_scene(game::kLevelSceneIndex);
  }
  ~Level() { game::reset_statics(); }

  engine::Scene& scene() { return t.scene(); }
  GamEPlaY& flow() { return *scene().find_first<GamEPlaY>(); }
  Cleared& counter() { return *scene().find_first<Cleared>(); }
  jumpScript& body() { return *scene().find_first<jumpScript>(); }
  gunHandler& handlers() { return *scene().find_first<gunHandler>(); }
  engine::Image& power() { return *flow().powerbar.get(); }
  SniperScriptKTSR& weapon() { return *scene().find_first<SniperScriptKTSR>(); }
  // The weapon in hand, whatever its controller.
  WeaponCommon& gun() { return *scene().find_first<WeaponCommon>(); }
  // Keeps the weapon from acting on the control flags, to watch the flags themselves.
  void hold_weapon() { gun().set_enabled(false); }
  void frames(int n) { t.frames(n, frame); }
  // Whole frames that hold at least `n` physics steps (0.02 s each) however long a frame is.
  void steps(int n) { t.frames(static_cast<int>(std::ceil(n * kFrame / frame - 1e-9)), frame); }
  // Whole frames, the nearest number to `s` seconds.
  void seconds(double s) { t.frames(static_cast<int>(s / frame + 0.5), frame); }
  int shown_screen() {
    int shown = -1;
    for (std::size_t i = 0; i < flow().GameScreen.size(); ++i) {
      const engine::Object* o = flow().GameScreen[i].get();
      if (o != nullptr && o->active_self()) {
        if (shown != -1) return -2;  // more than one
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  int plays_of(const std::string& clip) {
    int n = 0;
    for (const auto& p : t.mixer.plays()) n += p.clip == clip;
    return n;
  }
  // A finger on the shown button with this object name, down or up.
  void touch_button(const std::string& name, bool down, int finger = 7) {
    for (engine::Button* b : scene().find_all<engine::Button>()) {
      if (b->object().name() != name) continue;
      const auto* rt = b->object().get<engine::RectTransform>();
      const glm::vec2 at = rt->rect().center() * rt->canvas()->scale();
      down ? t.input.touch_down(finger, at) : t.input.touch_up(finger, at);
      return;
    }
  }
};

}  // namespace test
