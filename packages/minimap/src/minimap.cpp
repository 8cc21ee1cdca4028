/*
 * Draws the map anew in each late update, by turning world positions into the player's frame and
 * placing pooled child images there. Markers and walls enter a list kept by their scene when they
 * awake, leave it when destroyed, and change lists when handed to another scene. The map walks
 * those lists, takes pool dots by a running index, and hides the dots left over.
 */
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
  // Makes the list on first use, so it does not matter whether a marker, a wall or the map comes
  // first.
  static MarkerList& in(engine::Scene& scene) {
    if (MarkerList* l = scene.system<MarkerList>()) return *l;
    return scene.add_system(std::make_unique<MarkerList>());
  }
  // Not owned. The pointers stay valid because each component takes itself out in on_destroy() or
  // on handover.
  std::vector<Marker*> markers;
  std::vector<Wall*> walls;
};

}  // namespace

void Marker::awake() { MarkerList::in(scene()).markers.push_back(this); }

void Marker::on_destroy() { std::erase(MarkerList::in(scene()).markers, this); }

// scene() is already the new scene here. The old one is asked with system(), not in(), so that no
// list is created in a scene being left.
void Marker::on_scene_handover(engine::Scene& previous) {
  if (MarkerList* old = previous.system<MarkerList>()) std::erase(old->markers, this);
  MarkerList::in(scene()).markers.push_back(this);
}

// The flag hides the marker from the very next drawing, while the component lives on until its
// destruction. A second call does nothing.
void Marker::remove() {
  if (removed_) return;
  removed_ = true;
  scene().destroy(*this);
}

void Wall::awake() { MarkerList::in(scene()).walls.push_back(this); }

void Wall::on_destroy() { std::erase(MarkerList::in(scene()).walls, this); }

void Wall::on_scene_handover(engine::Scene& previous) {
  if (MarkerList* old = previous.system<MarkerList>()) std::erase(old->walls, this);
  MarkerList::in(scene()).walls.push_back(this);
}

// A dot is rebuilt if its object, rect or image has gone. Callers count `index` up from 0, so the
// pool grows by one at a time and is reused in later frames.
void Minimap::show_dot(std::vector<Dot>& pool, std::size_t index, glm::vec2 at, glm::vec2 size, const glm::vec4& color) {
  if (pool.size() <= index) pool.resize(index + 1);
  Dot& dot = pool[index];
  if (dot.object.get() == nullptr || dot.rect.get() == nullptr || dot.image.get() == nullptr) {
    engine::Object& d = scene().create_object(&pool == &wall_dots_ ? "MinimapWall" : "MinimapDot", &object());
    dot.object = d.handle();
    dot.rect = engine::Handle<engine::RectTransform>(d.add<engine::RectTransform>());
    engine::Image& image = d.add<engine::Image>();
    // Keeps the map's images from catching presses meant for the controls.
    image.raycast_target = false;
    dot.image = engine::Handle<engine::Image>(image);
  }
  // The dot may have been hidden at the end of an earlier frame.
  dot.object->set_active(true);
  dot.rect->place({0.5f, 0.5f}, at, size);
  dot.image->color = color;
}

void Minimap::late_update() {
  engine::Object* p = player.get();
  if (p == nullptr) {
    // The tagged player is looked up once, and again only when the one found has gone.
    p = tagged_player_.get();
    if (p == nullptr) {
      p = scene().find_with_tag("Player");
      if (p != nullptr) tagged_player_ = p->handle();
    }
  }
  const auto* area = object().get<engine::RectTransform>();
  if (area == nullptr) return;
  const glm::vec2 half = area->rect().size() * 0.5f;

  // The player: a dot with a nose that points up, where the player looks.
  if (!arrow_) {
    engine::Object& a = scene().create_object("MinimapPlayer", &object());
    a.add<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {12, 12});
    a.add<engine::Image>().raycast_target = false;
    arrow_ = a.handle();
    // Canvas y grows downwards, so -10 puts the nose above the centre.
    engine::Object& n = scene().create_object("MinimapHeading", &object());
    n.add<engine::RectTransform>().place({0.5f, 0.5f}, {0, -10}, {5, 9});
    n.add<engine::Image>().raycast_target = false;
    nose_ = n.handle();
  }
  arrow_->get<engine::Image>()->color = player_color;
  nose_->get<engine::Image>()->color = player_color;

  // Reset even without a player, so that the loops at the end then hide all the dots.
  shown_ = 0;
  walls_shown_ = 0;
  if (p != nullptr) {
    const glm::vec3 centre = p->position();
    const glm::vec3 f = p->forward();
    // 0 when the player looks along +z, a quarter turn when along +x.
    const float heading = std::atan2(f.x, f.z);  // the map turns so that the player faces up
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // Walls first, so that the creatures and the player draw over them.
    const float spacing_world = wall_spacing * range / std::max(half.x, 1.0f);
    // With a range of 40, a spacing of 5 and a half width of 100, dots lie 2 world units apart.
    // The lower limit of 1 avoids dividing by zero on a map without width.
    for (const Wall* w : MarkerList::in(scene()).walls) {
      if (!w->active_and_enabled()) continue;
      const engine::Object& o = w->object();
      const glm::vec3 scale = o.local_scale();  // walls hang on an unscaled level root
      const glm::vec3 along_x = o.right();
      const glm::vec3 along_z = o.forward();
      const glm::vec3 wall_centre = o.position();
      // Rounded to the nearest count, but at least one, so thin walls still show: at 2 units
      // apart, a 10 by 0.3 wall gets 5 by 1 dots.
      const int nx = std::max(1, static_cast<int>(std::abs(scale.x) / spacing_world + 0.5f));
      const int nz = std::max(1, static_cast<int>(std::abs(scale.z) / spacing_world + 0.5f));
      if (nx * nz > 4096) continue;  // not a wall: a floor or a stretched marker
      for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
          // Dots sit at the middle of equal cells: five along 10 units fall at -4, -2, 0, 2 and 4.
          const float u = ((static_cast<float>(i) + 0.5f) / static_cast<float>(nx) - 0.5f) * scale.x;
          const float v = ((static_cast<float>(k) + 0.5f) / static_cast<float>(nz) - 0.5f) * scale.z;
          const glm::vec3 d = wall_centre + along_x * u + along_z * v - centre;
          // Looking along +x, c is 0 and s is 1, so a point 10 further along x gives right 0 and
          // ahead 10.
          const float right = d.x * c - d.z * s;
          const float ahead = d.x * s + d.z * c;
          // Cuts to a square, so things in the corners show from further away than `range`.
          if (std::abs(right) > range || std::abs(ahead) > range) continue;
          show_dot(wall_dots_, walls_shown_++, {right / range * half.x, -ahead / range * half.y},
                   glm::vec2(wall_spacing * 0.8f), wall_color);
        }
      }
    }
    for (const Marker* m : MarkerList::in(scene()).markers) {
      // A removed marker can still be in the list until it is destroyed.
      if (m->removed() || !m->active_and_enabled()) continue;
      const glm::vec3 d = m->object().position() - centre;
      const float right = d.x * c - d.z * s;
      const float ahead = d.x * s + d.z * c;
      if (std::abs(right) > range || std::abs(ahead) > range) continue;
      show_dot(dots_, shown_++, {right / range * half.x, -ahead / range * half.y}, {m->size, m->size}, m->color);
    }
  }
  for (std::size_t i = shown_; i < dots_.size(); ++i) {
    if (engine::Object* o = dots_[i].object.get()) o->set_active(false);
  }
  for (std::size_t i = walls_shown_; i < wall_dots_.size(); ++i) {
    if (engine::Object* o = wall_dots_[i].object.get()) o->set_active(false);
  }
}

}  // namespace minimap
