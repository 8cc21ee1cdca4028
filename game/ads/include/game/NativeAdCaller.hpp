#pragma once
// The native ad panel: before its first frame it requests one native ad from the first
// network and fills its three images and three texts with it, registering each widget with the
// ad so that taps on them reach the advertiser. A failed load puts the message in the headline.
// The SDK delivers the ad on its own thread; both handlers hand their work to the main thread
// before they touch a widget.

#include <memory>
#include <string>

#include "ads/native_ad.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Image;
class Text;
class Object;
}  // namespace engine

// What the SDK is told a widget is: its object's handle slot, which no other live object has.
ads::ElementId native_element_id(const engine::Object& object);

class NativeAdCaller : public engine::Component {
 public:
  std::shared_ptr<ads::NativeAd> adNative;
  engine::Handle<engine::Image> adIcon;
  engine::Handle<engine::Image> BodyImage;
  engine::Handle<engine::Image> adChoices;
  engine::Handle<engine::Text> adHeadline;
  engine::Handle<engine::Text> adCallToAction;
  engine::Handle<engine::Text> adAdvertiser;
  std::string NativeID;  // the next request's unit; the network's Android test unit to begin with

  NativeAdCaller();

  // The panel created last, or nullptr.
  static NativeAdCaller* Instance();

  // Requests a new native ad.
  void NativeADCaller();

 protected:
  void awake() override;
  void start() override;

 private:
  void Requestnative();
  ads::AdRequest AdRequestBuild() const;
  void DisplayAd();
  void on_failed(const std::string& message);

  std::unique_ptr<ads::NativeAdLoader> loader_;
};
