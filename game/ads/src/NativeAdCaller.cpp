/*
 * Picks an ad unit when the panel starts, asks the SDK for one native ad and copies the result
 * into the scene's widgets. Control goes from start to Requestnative, which gives a fresh loader
 * two handlers; each posts to the SDK's main-thread queue, and the posted call ends in DisplayAd
 * or on_failed. What crosses threads is a handle to the panel, not a pointer, so a result for a
 * panel that no longer exists is dropped.
 */
#include "game/NativeAdCaller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_system.hpp"
#include "game/trace.hpp"

namespace {

engine::Handle<NativeAdCaller>& stored_instance() {
  static engine::Handle<NativeAdCaller> instance;
  return instance;
}

// Builds a separate engine texture from the SDK's one. Null gives null, so an ad without an icon
// or logo clears that widget's texture.
engine::TexturePtr to_engine_texture(const std::shared_ptr<const ads::Texture>& texture) {
  if (!texture) return nullptr;
  auto t = std::make_shared<engine::Texture>();
  t->width = texture->width;
  t->height = texture->height;
  t->rgba = texture->rgba;
  return t;
}

}  // namespace

ads::ElementId native_element_id(const engine::Object& object) {
  // The slot index fills the high 32 bits and the generation the low ones: slot 5, generation 2
  // gives 5 * 4294967296 + 2 = 21474836482. The cast comes first so that the shift happens in
  // ElementId's width.
  return (static_cast<ads::ElementId>(object.slot_index()) << 32) | object.slot_generation();
}

NativeAdCaller::NativeAdCaller() : NativeID(ads::test_ad_unit_id(ads::AdFormat::native, ads::Platform::android)) {}

NativeAdCaller* NativeAdCaller::Instance() { return stored_instance().get(); }

void NativeAdCaller::awake() { stored_instance() = engine::Handle<NativeAdCaller>(*this); }

void NativeAdCaller::start() {
  if (PellarController* ads = PellarController::Instance(scene())) {
    const ads::Platform platform = ads->platform();
    // On any other platform choose_ad_unit would return the empty text, so the unit set by the
    // constructor stays, as it does when the scene has no controller.
    if (platform != ads::Platform::other) {
      NativeID = choose_ad_unit(ads->Test, platform, ads::AdFormat::native, ads->Andriod_NativeAD_ID, ads->IOS_NativeAD_ID);
    }
  }
  Requestnative();
}

void NativeAdCaller::NativeADCaller() { Requestnative(); }

ads::AdRequest NativeAdCaller::AdRequestBuild() const { return {}; }

void NativeAdCaller::Requestnative() {
  game::AdSystem* system = game::ad_system(engine());
  // A run without ads leaves the panel as the scene set it up.
  if (system == nullptr) return;
  ads::MainThreadQueue* queue = &system->sdk().main_thread_queue();
  const engine::Handle<NativeAdCaller> self(*this);
  loader_ = std::make_unique<ads::NativeAdLoader>(system->sdk(), NativeID);
  loader_->set_events({.loaded =
                           [queue, self](std::shared_ptr<ads::NativeAd> ad) {
                             // The lambda is mutable so that the captured ad can be moved out of
                             // it.
                             queue->post([self, ad = std::move(ad)]() mutable {
                               if (NativeAdCaller* panel = self.get()) {
                                 // Stored before DisplayAd, which dereferences adNative without a
                                 // check.
                                 panel->adNative = std::move(ad);
                                 panel->DisplayAd();
                               }
                             });
                           },
                       .failed_to_load =
                           [queue, self](const std::string& message) {
                             queue->post([self, message] {
                               if (NativeAdCaller* panel = self.get()) panel->on_failed(message);
                             });
                           }});
  game::trace::event(engine(), "ad_requested", {game::trace::text("format", "native"), game::trace::text("unit", NativeID)});
  loader_->load(AdRequestBuild());
}

void NativeAdCaller::DisplayAd() {
  ads::NativeAd& ad = *adNative;
  engine::TexturePtr icon = to_engine_texture(ad.icon_texture());
  engine::TexturePtr choices = to_engine_texture(ad.ad_choices_logo_texture());
  // With no images in the ad, the body widget keeps its present texture and is not registered;
  // with several, the first is used.
  if (!ad.image_textures().empty()) {
    if (engine::Image* body = BodyImage.get()) {
      body->texture = to_engine_texture(ad.image_textures().front());
      ad.register_image_elements({native_element_id(body->object())});
    }
  }
  const std::string headline = ad.headline();
  const std::string call_to_action = ad.call_to_action();
  const std::string advertiser = ad.advertiser();
  if (engine::Image* w = adIcon.get()) w->texture = icon;
  if (engine::Image* w = adChoices.get()) w->texture = choices;
  if (engine::Text* w = adHeadline.get()) w->text = headline;
  if (engine::Text* w = adAdvertiser.get()) w->text = advertiser;
  if (engine::Text* w = adCallToAction.get()) w->text = call_to_action;
  // Each handle is tested separately, so a panel lacking some widgets still registers the others.
  if (engine::Image* w = adIcon.get()) ad.register_element(ads::NativeElement::icon, native_element_id(w->object()));
  if (engine::Image* w = adChoices.get())
    ad.register_element(ads::NativeElement::ad_choices_logo, native_element_id(w->object()));
  if (engine::Text* w = adHeadline.get()) ad.register_element(ads::NativeElement::headline, native_element_id(w->object()));
  if (engine::Text* w = adCallToAction.get())
    ad.register_element(ads::NativeElement::call_to_action, native_element_id(w->object()));
  if (engine::Text* w = adAdvertiser.get())
    ad.register_element(ads::NativeElement::advertiser, native_element_id(w->object()));
  game::trace::event(engine(), "ad_loaded", {game::trace::text("format", "native")});
}

void NativeAdCaller::on_failed(const std::string& message) {
  const std::string line = "Native ad failed to load: " + message;
  engine::log::info(line);
  // Only the headline changes; the other widgets and adNative keep whatever an earlier ad gave
  // them.
  if (engine::Text* headline = adHeadline.get()) headline->text = line;
  game::trace::event(engine(), "ad_failed", {game::trace::text("format", "native")});
}
