#pragma once
// What the renderer draws: mesh renderers seen through cameras, lit by lights, with fog and
// ambient light from the scene's render settings.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/scene_system.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Scene;

// Render layers: a camera sees the renderers whose layer is in its mask.
constexpr std::uint32_t kLayerWorld = 1u << 0;
constexpr std::uint32_t kLayerWeapon = 1u << 1;  // the first-person rig, drawn by the weapon camera

class MeshRenderer;

// The mesh renderers of a scene in draw order: the order in which they awoke. A renderer that
// goes leaves a gap that the list closes, keeping the order, the next time it is read, so
// that a scene of thousands of renderers tears down in linear time.
class RendererList {
 public:
  using const_iterator = std::vector<MeshRenderer*>::const_iterator;
  RendererList() = default;
  ~RendererList();  // the renderers still on it forget it
  RendererList(const RendererList&) = delete;
  RendererList& operator=(const RendererList&) = delete;
  const_iterator begin() const;
  const_iterator end() const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  void add(MeshRenderer& renderer);     // at the end of the draw order
  void remove(MeshRenderer& renderer);  // O(1); harmless for a renderer not on the list

 private:
  void close_gaps() const;
  mutable std::vector<MeshRenderer*> entries_;  // nullptr where a renderer went
  mutable std::size_t gaps_ = 0;
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}
  MeshPtr mesh;
  MaterialPtr material;
  std::uint32_t layer = kLayerWorld;
  // Shown and hidden with set_enabled(), like every component.
  // The level of detail it was last drawn at (0 the mesh itself); the renderer keeps it, so
  // that the next choice can hold a margin before it changes (level_of_detail.hpp).
  int detail_level = 0;

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;

 private:
  friend class RendererList;
  RendererList* list_ = nullptr;  // the list this renderer is on, and where
  std::size_t slot_ = 0;
};

class Camera : public Component {
 public:
  float field_of_view = 60.0f;    // vertical [Units: degrees] [Limit: 1..179]
  float near_plane = 0.05f;       // [Units: wu]
  float far_plane = 400.0f;       // [Units: wu]
  int depth = 0;                  // cameras draw in increasing depth
  bool clear_depth_only = false;  // draws over the cameras before it (the weapon camera)
  std::uint32_t layer_mask = kLayerWorld;
  bool main = false;  // the camera world-space canvases and billboards face

  // The scene's main camera: the first active one marked main, else the first active one.
  static Camera* main_of(Scene& scene);

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;
};

class Light : public Component {
 public:
  enum class Kind { directional, point };
  Kind kind = Kind::point;
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights [Units: wu]
                        // Directional lights shine along their object's forward.

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;
};

class ParticleSystem;

// A scene's ambient light, fog and sky, and the renderers, cameras, lights and particle
// systems the renderer draws (they register themselves). Made on first use.
class RenderWorld final : public SceneSystem {
 public:
  static RenderWorld& in(Scene& scene);
  glm::vec3 ambient{0.35f, 0.37f, 0.42f};
  glm::vec3 sky_color{0.55f, 0.65f, 0.78f};
  glm::vec3 fog_color{0.55f, 0.62f, 0.70f};
  float fog_start = 30.0f;  // [Units: wu]
  float fog_end = 160.0f;   // [Units: wu]
  bool fog = true;
  // A sky drawn behind everything: a gradient from sky_color overhead to horizon_color, with
  // the sun's disc and glow and a cover of clouds. Off: a flat sky_color.
  bool sky_gradient = false;
  glm::vec3 horizon_color{0.75f, 0.80f, 0.86f};
  glm::vec3 cloud_color{1.0f};
  float cloud_cover = 0.45f;  // [Limit: 0 clear .. 1 overcast]
  // The grade of the lit picture: filmic tone mapping after an exposure, then saturation
  // and a tint. Off: lit colours go out as they are (clamped).
  bool tone_mapping = false;
  float exposure = 1.0f;
  float saturation = 1.0f;
  glm::vec3 tint{1.0f};

  RendererList renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<ParticleSystem*> particle_systems;
};

}  // namespace engine
