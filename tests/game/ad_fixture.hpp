#pragma once
// A test engine with both simulated ad SDKs on one manual clock: the menu (scene 0) holds the
// ad object, the level (scene 1) a level flow manager. Every frame moves the clock, lets the
// SDK threads deliver what is due, then runs the frame, so nothing sleeps.

#include <memory>

#include "ads/ad_sdk.hpp"
#include "ads/video_sdk.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/GamEPlaY.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_system.hpp"
#include "game/content/ad_object.hpp"
#include "game/saved_progress.hpp"
#include "game/statics.hpp"
#include "test_engine.hpp"

namespace test {

inline const ads::ScreenSize kPhone{.width_px = 1280, .height_px = 720, .px_per_dp = 2.0f};

struct AdProfiles {
  ads::NetworkProfile first = ads::default_profile();
  ads::NetworkProfile second = ads::default_profile();
  engine::PlatformKind platform = engine::PlatformKind::android;
  std::uint64_t seed = 7;
};

inline ads::NetworkProfile profile(const char* text) { return ads::parse_network_profile(text).value(); }

struct AdWorld {
  std::shared_ptr<ads::ManualClock> clock = std::make_shared<ads::ManualClock>();
  TestEngine t;
  game::AdSystem* system = nullptr;
  double frame_seconds = 0.1;

  explicit AdWorld(AdProfiles p = {}) {
    game::reset_statics();
    t.platform.set_kind(p.platform);
    auto open = [this](const std::string& address) { t.platform.open_url(address); };
    auto sdk = std::make_unique<ads::AdSdk>(
        ads::AdSdkDef{.profile = p.first, .seed = p.seed, .clock = clock, .open_address = open});
    auto video = std::make_unique<ads::VideoSdk>(
        ads::VideoSdkDef{.profile = p.second, .platform = game::ad_platform(p.platform), .seed = p.seed, .clock = clock});
    system = &t.engine.add_system(std::make_unique<game::AdSystem>(std::move(sdk), std::move(video)));
    t.engine.register_scene(0, "menu", [](engine::Scene& s) { game::build_ad_object(s); });
    t.engine.register_scene(1, "level", [](engine::Scene& s) { s.create_object("GameManager").add<GamEPlaY>(); });
    t.engine.load_scene(0);
  }
  ~AdWorld() { game::reset_statics(); }

  ads::AdSdk& sdk() { return system->sdk(); }
  ads::VideoSdk& video() { return system->video(); }
  PellarController& controller() { return *PellarController::Instance(t.scene()); }
  // Runs frames of `frame_seconds`: the clock moves, the SDKs deliver, the frame runs.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock->advance(frame_seconds);
      sdk().settle();
      video().settle();
      t.frame(frame_seconds);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s / frame_seconds + 0.5)); }
  void load(int index) {
    t.engine.load_scene(index);
    frames(1);
  }
  // Loads of `format` so far.
  int loads_of(ads::AdFormat format) {
    int n = 0;
    for (const ads::LoadRecord& r : sdk().loads()) n += r.format == format ? 1 : 0;
    return n;
  }
  // Lets the full-screen ad of either network run out and closes it.
  bool watch_to_end(ads::AdSdk* first, ads::VideoSdk* second) {
    for (int i = 0; i < 200; ++i) {
      if (first != nullptr) {
        auto view = first->full_screen(kPhone);
        if (view && view->close_offered) return first->press(ads::FullScreenControl::close);
      }
      if (second != nullptr) {
        auto view = second->full_screen(kPhone);
        if (view && view->close_offered) return second->press(ads::FullScreenControl::close);
      }
      frames(1);
    }
    return false;
  }
  std::int32_t coins() { return t.prefs.read_int(game::keys::kGameScore); }
};

}  // namespace test
