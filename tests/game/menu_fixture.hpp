#pragma once
// The real menu scene on a test engine with its own store, driven frame by frame.

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/content/menu_scene.hpp"
#include "game/content/scenes.hpp"
#include "game/menucode.hpp"
#include "game/statics.hpp"
#include "test_engine.hpp"

namespace test {

constexpr double kMenuFrame = 0.02;

inline bool shown(const engine::Handle<engine::Object>& o) { return o.get() != nullptr && o.get()->active_self(); }

// The real menu scene on an engine with the given store (a fresh in-memory one by default).
struct Menu {
  engine::MemoryPrefs memory;
  engine::PrefsStore& prefs;
  engine::Input input;
  engine::RecordingPlatform platform;
  engine::Mixer mixer;
  engine::Engine engine;

  explicit Menu(engine::PrefsStore* store = nullptr, bool load = true)
      : prefs(store != nullptr ? *store : memory), engine(engine::EngineServices{&input, &prefs, &platform, &mixer}) {
    game::reset_statics();
    engine.set_screen_size(1280, 720);
    game::register_scenes(engine);
    if (load) engine.load_scene(game::kMenuSceneIndex);
  }
  ~Menu() { game::reset_statics(); }

  menucode& menu() { return *engine.scene()->find_first<menucode>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      input.begin_frame();
      engine.run_frame(kMenuFrame);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s / kMenuFrame + 0.5)); }
  int shown_screen() {
    int found = -1;
    for (std::size_t i = 0; i < menu().menuScreen.size(); ++i) {
      if (!shown(menu().menuScreen[i])) continue;
      if (found != -1) return -2;  // more than one
      found = static_cast<int>(i);
    }
    return found;
  }
  std::string coin_text() { return menu().coinbar1.get()->text; }
  // A finger down and up on the shown button with this object name, a frame each.
  void tap(const std::string& name) {
    for (engine::Button* b : engine.scene()->find_all<engine::Button>()) {
      if (b->object().name() != name || !b->object().active_in_hierarchy()) continue;
      const auto* rt = b->object().get<engine::RectTransform>();
      const glm::vec2 at = rt->rect().center() * rt->canvas()->scale();
      input.touch_down(3, at);
      frames(1);
      input.touch_up(3, at);
      frames(1);
      return;
    }
    ADD_FAILURE() << "no shown button named " << name;
  }
};

}  // namespace test
