#include "game/content/ad_object.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/PellarController.hpp"
#include "game/VantuPersonlizedADVideo.hpp"
#include "game/VantuPersonlizedRewarded.hpp"
#include "game/VantuRewardedAD.hpp"
#include "game/ads/ad_system.hpp"
#include "game/ads/on_main_thread.hpp"

namespace game {

engine::Object& build_ad_object(engine::Scene& scene) {
  engine::Object& object = scene.create_object("AdManager");
  PellarController& controller = object.add<PellarController>();
  object.add<VantuRewardedAD>();
  object.add<VantuPersonlizedRewarded>();
  object.add<VantuPersonlizedADVideo>();
  // A first-network video watched to its end pays the controller's reward. The reward arrives
  // on the SDK's thread; the payment goes to the main thread, where every other change of the
  // balance is made, so no coins are lost to a race. The controller and the queue outlive scene
  // loads: a reward earned just before a load is still paid, once.
  if (AdSystem* system = ad_system(scene.engine())) {
    controller.OnUserEarnedRewardEvent.add(
        on_main_thread(system->sdk().main_thread_queue(), [paying = engine::Handle<PellarController>(controller)] {
          if (PellarController* c = paying.get()) c->OnRewardVideoCompleted(1);
        }));
  }
  return object;
}

bool ensure_ad_object(engine::Scene& scene) {
  if (ad_system(scene.engine()) == nullptr || scene.find_first<PellarController>() != nullptr) return false;
  build_ad_object(scene);
  return true;
}

}  // namespace game
