#include "packages/minimap.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"

namespace minimap {
namespace {

// The scene's markers, so that the map need not search every component each frame.
class MarkerList final : public engine::SceneSystem {
 public:
  static MarkerList& in(engine::Scene& scene) {
    if (MarkerList* l = scene.system<MarkerList>()) return *l;
    return scene.add_system(std::make_unique<MarkerList>());
  }
  std::vector<Marker*> markers;
};

}  // namespace

void Marker::awake() { MarkerList::in(scene()).markers.push_back(this); }

void Marker::on_destroy() { std::erase(MarkerList::in(scene()).markers, this); }

void Marker::on_scene_handover(engine::Scene& previous) {
  if (MarkerList* old = previous.system<MarkerList>()) std::erase(old->markers, this);
  MarkerList::in(scene()).markers.push_back(this);
}

void Marker::remove() {
  if (removed_) return;
  removed_ = true;
  scene().destroy(*this);
}

engine::Object* Minimap::dot(std::size_t index) {
  while (dots_.size() <= index) {
    engine::Object& d = scene().create_object("MinimapDot", &object());
    d.add<engine::RectTransform>();
    d.add<engine::Image>().raycast_target = false;
    dots_.push_back(d.handle());
  }
  return dots_[index].get();
}

void Minimap::late_update() {
  engine::Object* p = player.get();
  if (p == nullptr) p = scene().find_with_tag("Player");
  const auto* area = object().get<engine::RectTransform>();
  if (area == nullptr) return;
  const glm::vec2 half = area->rect().size() * 0.5f;
  if (!arrow_) {
    engine::Object& a = scene().create_object("MinimapPlayer", &object());
    a.add<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {12, 12});
    a.add<engine::Image>().raycast_target = false;
    arrow_ = a.handle();
  }
  arrow_->get<engine::Image>()->color = player_color;

  shown_ = 0;
  if (p != nullptr) {
    const glm::vec3 centre = p->position();
    const glm::vec3 f = p->forward();
    const float heading = std::atan2(f.x, f.z);  // the map turns so that the player faces up
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    for (const Marker* m : MarkerList::in(scene()).markers) {
      if (m->removed() || !m->active_and_enabled()) continue;
      const glm::vec3 d = m->object().position() - centre;
      const float right = d.x * c - d.z * s;
      const float ahead = d.x * s + d.z * c;
      if (std::abs(right) > range || std::abs(ahead) > range) continue;
      engine::Object* o = dot(shown_++);
      o->set_active(true);
      auto* rt = o->get<engine::RectTransform>();
      rt->place({0.5f, 0.5f}, {right / range * half.x, -ahead / range * half.y}, {m->size, m->size});
      o->get<engine::Image>()->color = m->color;
    }
  }
  for (std::size_t i = shown_; i < dots_.size(); ++i) {
    if (engine::Object* o = dots_[i].get()) o->set_active(false);
  }
}

}  // namespace minimap
