#pragma once
// A partner found by its class: the one T in the scene, looked up when it is first asked for
// and looked up again only once the one found has left the lookups (removed, being removed,
// or on an inactive object). Between frames it holds a handle, never a pointer, so a partner
// that goes away reads as empty instead of dangling.
//
//   engine::Partner<GamEPlaY> flow_;
//   if (GamEPlaY* flow = flow_.get(scene())) flow->clear();

#include <type_traits>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

template <class T>
class Partner {
 public:
  // The partner in `scene`: the one held while it is still seen by lookups, else the first T
  // that Scene::find_first gives now; nullptr when there is none. The pointer is for this
  // call only.
  T* get(const Scene& scene) {
    static_assert(std::is_base_of_v<Component, T>, "Partner<T>: T must derive from engine::Component");
    if (T* held = held_.get(); held != nullptr && &held->scene() == &scene && Scene::in_lookups(*held)) return held;
    T* found = scene.find_first<T>();
    held_ = found != nullptr ? Handle<T>(*found) : Handle<T>();
    return found;
  }

 private:
  Handle<T> held_;
};

}  // namespace engine
