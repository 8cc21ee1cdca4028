#include "game/LevelAtmosphere.hpp"

#include <vector>

#include <glm/common.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/surface_textures.hpp"

namespace game {
namespace {

// Every texture drawn under `o`.
void collect_textures(const engine::Object& o, std::vector<engine::TexturePtr>& out) {
  if (auto* r = o.get<engine::MeshRenderer>(); r != nullptr && r->material && r->material->texture) {
    out.push_back(r->material->texture);
  }
  for (std::size_t i = 0; i < o.child_count(); ++i) collect_textures(o.child(i), out);
}

}  // namespace

void LevelAtmosphere::awake() {
  // Only the variant played pays for its surfaces: their pixels are made (or read back from
  // the data folder) on other threads while the window opens, ready for the first frame. A
  // run that draws nothing (headless, the soak) leaves them unmade.
  if (engine().draws_frames()) {
    std::vector<engine::TexturePtr> textures{engine::surface_texture(engine::Surface::clouds)};
    collect_textures(object(), textures);
    engine::prepare_pixels(textures, engine().data_folder());
  }
  auto& w = engine::RenderWorld::in(scene());
  w.sky_color = settings_.zenith;
  w.horizon_color = settings_.horizon;
  w.sky_gradient = true;
  w.cloud_cover = settings_.cloud_cover;
  w.cloud_color = settings_.cloud;
  w.fog_color = glm::mix(settings_.horizon, settings_.fog, 0.5f);  // the fog fades into the horizon
  w.ambient = settings_.ambient;
  w.fog_start = settings_.fog_end * 0.25f;
  w.fog_end = settings_.fog_end;
  w.tone_mapping = true;
  w.exposure = settings_.exposure;
  w.saturation = settings_.saturation;
  w.tint = settings_.tint;
}

}  // namespace game
