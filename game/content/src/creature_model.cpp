#include "game/content/creature_model.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"

namespace game {

void build_creature_model(engine::Object& root, const CreatureLook& look) {
  engine::Scene& s = root.scene();
  const auto skin = engine::make_material(look.skin);
  const auto clothes = engine::make_material(look.clothes);
  const float k = look.scale;
  auto part = [&](const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& material, glm::vec3 at,
                  glm::vec3 size) -> engine::Object& {
    engine::Object& o = s.create_object(name, &root);
    o.set_local_position(at * k);
    engine::Object& shape = s.create_object(std::string(name) + "Mesh", &o);
    shape.set_local_scale(size * k);
    shape.add<engine::MeshRenderer>(std::move(mesh), material);
    return o;
  };
  part("Body", engine::meshes::capsule(), clothes, {0, 1.15f, 0}, {0.55f, 0.38f, 0.35f});
  part("Head", engine::meshes::sphere(), skin, {0, 1.68f, 0.02f}, {0.34f, 0.36f, 0.34f});
  // Limbs hang from their joint: the mesh sits below the part's origin so that a rotation of
  // the part swings the limb.
  for (float side : {-1.0f, 1.0f}) {
    engine::Object& arm = part(side < 0 ? "ArmL" : "ArmR", engine::meshes::box(), skin, {0.36f * side, 1.45f, 0},
                               {0.14f, 0.0f, 0.14f});
    arm.child(0).set_local_scale(glm::vec3(0.14f, 0.62f, 0.14f) * k);
    arm.child(0).set_local_position(glm::vec3(0, -0.3f, 0.05f) * k);
    engine::Object& leg = part(side < 0 ? "LegL" : "LegR", engine::meshes::box(), clothes, {0.14f * side, 0.82f, 0},
                               {0.18f, 0.0f, 0.2f});
    leg.child(0).set_local_scale(glm::vec3(0.18f, 0.8f, 0.2f) * k);
    leg.child(0).set_local_position(glm::vec3(0, -0.4f, 0) * k);
  }
}

}  // namespace game
