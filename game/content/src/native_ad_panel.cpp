/*
 * Builds the widget tree of a native ad and hands its parts to a NativeAdCaller placed on the
 * panel. The images start as plain colours and the ad's texts empty; the caller receives handles
 * through which they can be filled. At the end the six ad elements get a button each, whose tap is
 * passed to the ad the caller holds at that moment.
 */
#include "game/content/native_ad_panel.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "game/NativeAdCaller.hpp"
#include "game/screens/ui_kit.hpp"

namespace game {

NativeAdCaller& build_native_ad_panel(engine::Scene& scene, engine::Object& parent, glm::vec2 anchor, glm::vec2 offset) {
  // Used both as the anchor in the panel and as the box's own reference corner, so an offset of
  // (6, 6) puts the box's top left corner 6 right of and 6 below the panel's.
  const glm::vec2 left_top(0.0f, 0.0f);  // canvas y grows downwards
  engine::Object& panel = ui::rect(scene, parent, "NativeAdPanel", anchor, offset, kNativePanelSize);
  ui::image(panel, glm::vec4(0.93f, 0.93f, 0.90f, 0.96f), true);
  auto& caller = panel.add<NativeAdCaller>();

  // The "Ad" badge a store game puts on every ad it shows.
  engine::Object& badge = ui::rect(scene, panel, "AdBadge", left_top, glm::vec2(6.0f, 6.0f), glm::vec2(34.0f, 20.0f),
                                   left_top);
  ui::image(badge, glm::vec4(0.96f, 0.72f, 0.18f, 1.0f));
  ui::label(scene, badge, "Ad", 16.0f, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));

  engine::Object& icon = ui::rect(scene, panel, "AdIcon", left_top, glm::vec2(12.0f, 34.0f), glm::vec2(104.0f, 104.0f),
                                  left_top);
  caller.adIcon = engine::Handle<engine::Image>(ui::image(icon, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), true));

  const glm::vec4 dark(0.12f, 0.12f, 0.14f, 1.0f);
  engine::Object& headline = ui::rect(scene, panel, "AdHeadline", left_top, glm::vec2(128.0f, 12.0f),
                                      glm::vec2(230.0f, 40.0f), left_top);
  auto& headline_text = ui::label(scene, headline, "", 20.0f, dark, engine::Text::Align::left);
  caller.adHeadline = engine::Handle<engine::Text>(headline_text);

  engine::Object& advertiser = ui::rect(scene, panel, "AdAdvertiser", left_top, glm::vec2(128.0f, 54.0f),
                                        glm::vec2(230.0f, 28.0f), left_top);
  caller.adAdvertiser = engine::Handle<engine::Text>(
      ui::label(scene, advertiser, "", 17.0f, glm::vec4(0.35f, 0.35f, 0.38f, 1.0f), engine::Text::Align::left));

  engine::Object& cta = ui::rect(scene, panel, "AdCallToAction", left_top, glm::vec2(128.0f, 92.0f),
                                 glm::vec2(170.0f, 44.0f), left_top);
  ui::image(cta, glm::vec4(0.13f, 0.55f, 0.25f, 1.0f), true);
  caller.adCallToAction = engine::Handle<engine::Text>(ui::label(scene, cta, "", 20.0f));

  const glm::vec2 right_top(1.0f, 0.0f);
  // Measured from the right edge, so a negative x moves inwards: the image ends 12 short of the
  // panel's side.
  engine::Object& body = ui::rect(scene, panel, "AdImage", right_top, glm::vec2(-12.0f, 12.0f), glm::vec2(180.0f, 126.0f),
                                  right_top);
  caller.BodyImage = engine::Handle<engine::Image>(ui::image(body, glm::vec4(0.7f, 0.7f, 0.7f, 1.0f), true));

  // Spans 2 to 22 from the corner both ways, while the image begins at 12, so the two overlap by
  // 10 by 10.
  engine::Object& choices = ui::rect(scene, panel, "AdChoices", right_top, glm::vec2(-2.0f, 2.0f), glm::vec2(20.0f, 20.0f),
                                     right_top);
  caller.adChoices = engine::Handle<engine::Image>(ui::image(choices, glm::vec4(1.0f), true));

  // A tap on a widget goes to the ad, which opens the advertiser when the widget is registered.
  const engine::Handle<NativeAdCaller> panel_caller(caller);
  // The badge and the panel's bare background are not in this list, so a tap there does not reach
  // the ad.
  for (engine::Object* element : {&icon, &headline, &advertiser, &cta, &body, &choices}) {
    const engine::Handle<engine::Object> tapped(*element);
    // Handles are captured instead of references, since a tap can arrive when the panel or the box
    // is gone; the null checks then drop it. The ad is looked up per tap as well, so a later ad
    // needs no new wiring.
    element->add<engine::Button>().on_click.push_back([panel_caller, tapped] {
      NativeAdCaller* c = panel_caller.get();
      const engine::Object* o = tapped.get();
      if (c == nullptr || o == nullptr || !c->adNative) return;
      // The texts are registered by their label, which sits inside the tapped box.
      if (c->adNative->tap(native_element_id(*o))) return;
      // Direct children only: a label nested deeper would not be found. The first element that
      // accepts the tap ends the search, so one press is not passed on twice.
      for (std::size_t i = 0; i < o->child_count(); ++i) {
        if (c->adNative->tap(native_element_id(o->child(i)))) return;
      }
    });
  }
  return caller;
}

}  // namespace game
