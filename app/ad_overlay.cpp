/*
 * Draws what the two ad SDKs ask for on a canvas over the game, and holds the game still while a
 * full-screen ad is up. install_ads makes both SDKs, gives them to the engine as one AdSystem and
 * hooks into the frame driver; that hook builds the overlay in a scene that has none, then stops
 * or restores clock and sound. AdOverlay asks the SDKs anew in each late update and fits its boxes
 * to the answer. Taps run the other way, from a box's button to the banner view or the SDK that
 * takes the press.
 */
#include "ad_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_system.hpp"
#include "game/signals.hpp"

namespace app {
namespace {

// A 1080 x 2400 screen gives 1080 / 360 = 3 pixels per dp; a short side under 360 would give less
// than 1 and is held at 1.
ads::ScreenSize screen_of(const engine::Engine& e) {
  // A phone shows about 360 dp across its short side.
  const int short_side = std::min(e.screen_width(), e.screen_height());
  return {.width_px = e.screen_width(), .height_px = e.screen_height(), .px_per_dp = std::max(1.0f, short_side / 360.0f)};
}

// One drawn rectangle of the overlay: an image, a text over it and, where it takes taps, a
// button.
struct Box {
  engine::Handle<engine::Object> object;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Text> text;
};

class AdOverlay final : public engine::Component {
 public:
  // Lent, and set by build_overlay right after it adds the component: late_update uses it without
  // a check.
  game::AdSystem* system = nullptr;
  std::vector<Box> banners;
  Box cover, headline, countdown, close, skip;

  void late_update() override {
    const ads::ScreenSize screen = screen_of(engine());
    const engine::Canvas* canvas = object().get<engine::Canvas>();
    // The SDKs speak in screen pixels, the canvas in units of its own; at scale 2 a banner 640
    // pixels wide is placed 320 units wide.
    const float scale = canvas != nullptr ? canvas->scale() : 1.0f;
    const auto shown_banners = system->sdk().banners_on_screen(screen);
    // Runs over the boxes, not the views, so that a box left without a view is switched off: with
    // one banner shown, the second box goes.
    for (std::size_t i = 0; i < banners.size(); ++i) {
      const bool on = i < shown_banners.size();
      set(banners[i], on);
      if (on) {
        place(banners[i], shown_banners[i].rect, scale);
        banners[i].text->text = "Ad  " +
                                (shown_banners[i].headline.empty() ? std::string("Sponsored") : shown_banners[i].headline);
      }
    }
    // The HUD steps out of the banners' way, so that none covers the power bar or the waves.
    std::vector<engine::OverlayRect> held;
    // At least 1, so that a window of no size does not divide by zero. The banners become
    // fractions of the screen: 100 pixels of 1000 is 0.1.
    const float w = static_cast<float>(std::max(1, screen.width_px));
    const float h = static_cast<float>(std::max(1, screen.height_px));
    for (const ads::BannerView& b : shown_banners) {
      held.push_back({b.rect.x / w, b.rect.y / h, (b.rect.x + b.rect.width) / w, (b.rect.y + b.rect.height) / h});
    }
    // Handed over in each frame, even when empty, so that the room held for a banner ends with it.
    engine::Canvas::set_overlays(std::move(held));
    // The video SDK is asked only when the first shows nothing, the same order in which a press is
    // offered to them.
    std::optional<ads::FullScreenView> view = system->sdk().full_screen(screen);
    if (!view) view = system->video().full_screen(screen);
    set(cover, view.has_value());
    set(headline, view.has_value());
    // With a view, the countdown depends on the seconds left and is set further down.
    if (!view) set(countdown, false);
    set(close, view && view->close_offered);
    set(skip, view && view->skip_offered);
    if (!view) return;
    place(cover, {0, 0, screen.width_px, screen.height_px}, scale);
    place(headline, {0, screen.height_px / 3, screen.width_px, screen.height_px / 6}, scale);
    headline.text->text = (view->headline.empty() ? std::string("Advertisement") : view->headline) + "  (" + view->kind +
                          ")";
    place(countdown, {screen.width_px / 20, screen.height_px / 20, screen.width_px / 3, screen.height_px / 12}, scale);
    // Rounded up, so 4.2 seconds read as 5 and 0.3 as 1; at zero the box is hidden instead of
    // showing "0 s".
    const int left = static_cast<int>(std::ceil(std::max(0.0, view->seconds_left)));
    set(countdown, left > 0);
    countdown.text->text = (view->rewarded ? "Reward in " : "Ad ends in ") + std::to_string(left) + " s";
    if (view->close_offered) place(close, view->close_rect, scale);
    if (view->skip_offered) place(skip, view->skip_rect, scale);
  }

 private:
  static void set(Box& box, bool shown) {
    // Acts only on a change, as it is called for the boxes in every late update; a handle whose
    // object is gone is passed over.
    if (engine::Object* o = box.object.get(); o != nullptr && o->active_self() != shown) o->set_active(shown);
  }
  static void place(Box& box, const ads::PixelRect& r, float scale) {
    if (engine::Object* o = box.object.get()) {
      o->get<engine::RectTransform>()->place(glm::vec2(0.0f), glm::vec2(r.x, r.y) / scale,
                                             glm::vec2(r.width, r.height) / scale, glm::vec2(0.0f));
    }
  }
};

// Builds one box, hidden until late_update finds something to show in it. The label is a child, so
// it is switched on and off with its image.
Box make_box(engine::Scene& s, engine::Object& parent, const char* name, glm::vec4 color, float font, const char* text,
             std::function<void()> on_tap) {
  engine::Object& o = s.create_object(name, &parent);
  o.add<engine::RectTransform>();
  auto& image = o.add<engine::Image>();
  image.color = color;
  image.raycast_target = true;  // the overlay takes the touches on it, the game gets none
  // Without an on_tap there is no button, yet the image still takes the touches unless the caller
  // turns that off.
  if (on_tap) o.add<engine::Button>().on_click.push_back(std::move(on_tap));
  engine::Object& label = s.create_object("Label", &o);
  label.add<engine::RectTransform>().stretch();
  auto& t = label.add<engine::Text>();
  t.text = text;
  t.font_size = font;
  o.set_active(false);
  return Box{engine::Handle<engine::Object>(o), engine::Handle<engine::Image>(image), engine::Handle<engine::Text>(t)};
}

// The overlay's canvas, above every canvas of the game; built once and kept across loads.
void build_overlay(engine::Scene& s, game::AdSystem& system) {
  engine::Object& root = s.create_object("AdOverlay");
  root.add<engine::Canvas>().sort_order = 1000;
  auto& overlay = root.add<AdOverlay>();
  overlay.system = &system;
  // The buttons keep the engine, not the scene: the overlay stays across loads, so a tap has to
  // look up the scene of that moment.
  engine::Engine* e = &s.engine();
  for (int i = 0; i < 2; ++i) {
    overlay.banners.push_back(make_box(s, root, "Banner", glm::vec4(0.98f, 0.98f, 0.95f, 1.0f), 18.0f, "", [e] {
      if (PellarController* ads = PellarController::Instance(*e->scene()); ads != nullptr && ads->bannerView)
        ads->bannerView->tap();
    }));
    overlay.banners.back().text->color = glm::vec4(0.1f, 0.1f, 0.3f, 1.0f);
  }
  // The outer call fixes the control, the inner one is the button's action. A press the first SDK
  // does not take goes on to the video SDK.
  auto press = [&system](ads::FullScreenControl control) {
    return [&system, control] {
      if (!system.sdk().press(control)) system.video().press(control);
    };
  };
  overlay.cover = make_box(s, root, "AdCover", glm::vec4(0.08f, 0.10f, 0.22f, 1.0f), 1.0f, "",
                           press(ads::FullScreenControl::ad));
  overlay.headline = make_box(s, root, "AdHeadline", glm::vec4(0.0f), 44.0f, "", nullptr);
  // Lets a tap on the headline's box through to the cover, where it counts as a tap on the ad.
  overlay.headline.image->raycast_target = false;
  overlay.countdown = make_box(s, root, "AdCountdown", glm::vec4(0.0f, 0.0f, 0.0f, 0.5f), 28.0f, "", nullptr);
  overlay.close = make_box(s, root, "AdClose", glm::vec4(0.9f, 0.9f, 0.9f, 1.0f), 30.0f, "X",
                           press(ads::FullScreenControl::close));
  overlay.close.text->color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
  overlay.skip = make_box(s, root, "AdSkip", glm::vec4(0.2f, 0.2f, 0.2f, 0.9f), 24.0f, "Skip >",
                          press(ads::FullScreenControl::skip));
  s.keep_across_loads(root);
}

}  // namespace

game::AdSystem& install_ads(engine::Engine& engine, engine::FrameDriver& driver, engine::Platform& platform,
                            engine::Mixer& mixer, const AdSetup& setup) {
  // Both SDKs share this one clock, so a single advance moves them together.
  std::shared_ptr<ads::ManualClock> clock = setup.manual_time ? std::make_shared<ads::ManualClock>() : nullptr;
  auto open = [&platform](const std::string& address) { platform.open_url(address); };
  auto sdk = std::make_unique<ads::AdSdk>(
      ads::AdSdkDef{.profile = setup.profile, .seed = setup.seed, .clock = clock, .open_address = open});
  auto video = std::make_unique<ads::VideoSdk>(ads::VideoSdkDef{.profile = setup.profile,
                                                                .platform = game::ad_platform(platform.kind()),
                                                                .seed = setup.seed + 1,
                                                                .clock = clock,
                                                                .open_address = open});
  game::AdSystem& system = engine.add_system(std::make_unique<game::AdSystem>(std::move(sdk), std::move(video)));

  // Before each frame: the SDKs catch up with the frame's time, then the game's clock and
  // sound stop while a full-screen ad covers the game, and come back after it.
  struct Pause {
    bool on = false;
    // The time scale found when the ad came up, to be put back after it.
    double scale = 1.0;
  };
  // Shared with the hook, which runs long after this function has returned; `muted` is copied out
  // of `setup` for the same reason.
  auto pause = std::make_shared<Pause>();
  const bool muted = setup.muted;
  driver.before_frame([clock, &system, &mixer, pause, muted](engine::Engine& e, double seconds) {
    if (clock) {
      // The clock moves before the SDKs settle, so that the check for a showing ad below sees this
      // frame's time.
      clock->advance(seconds);
      system.sdk().settle();
      system.video().settle();
    }
    if (e.scene() != nullptr && e.scene()->find_first<AdOverlay>() == nullptr) build_overlay(*e.scene(), system);
    const bool showing = system.full_screen_showing();
    // Works on the change alone. Saving the scale again in a later frame of the same ad would
    // store the 0 set here, and the game would stay stopped after it.
    if (showing && !pause->on) {
      pause->on = true;
      pause->scale = e.clock().time_scale();
      e.clock().set_time_scale(0.0);
      game::signals::clock_hold::ad = true;
      mixer.set_muted(true);
    } else if (!showing && pause->on) {
      pause->on = false;
      // Back to what it was, not to 1: a game already paused at 0 when the ad came up stays
      // paused.
      e.clock().set_time_scale(pause->scale);
      game::signals::clock_hold::ad = false;
      mixer.set_muted(muted);
    }
  });
  return system;
}

}  // namespace app
