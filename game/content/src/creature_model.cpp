#include "game/content/creature_model.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"

namespace game {

void build_creature_model(engine::Object& root, const CreatureLook& look) {
  engine::Scene& s = root.scene();
  const auto skin = engine::make_material(look.skin);
  const auto clothes = engine::make_material(look.clothes);
  const auto dark_skin = engine::make_material(glm::vec4(glm::vec3(look.skin) * 0.62f, 1.0f));
  const auto worn = engine::make_material(glm::vec4(glm::vec3(look.clothes) * 0.7f, 1.0f));
  const auto boots = engine::make_material({0.12f, 0.10f, 0.09f, 1});
  const auto eyes = engine::make_material({1.0f, 0.55f, 0.15f, 1}, true);  // they glow: a creature reads at a distance
  const float k = look.scale;
  // The parts are the joints the poses turn (and the hit zones sit on); the shapes hang
  // from them as children, placed in the part's frame.
  auto part = [&](const char* name, glm::vec3 at) -> engine::Object& {
    engine::Object& o = s.create_object(name, &root);
    o.set_local_position(at * k);
    return o;
  };
  auto shape = [&](engine::Object& joint, const std::string& name, engine::MeshPtr mesh,
                   const engine::MaterialPtr& material, glm::vec3 at, glm::vec3 size, float pitch = 0.0f) {
    engine::Object& o = s.create_object(name, &joint);
    o.set_local_position(at * k);
    o.set_local_scale(size * k);
    if (pitch != 0.0f) o.set_local_rotation(glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)));
    o.add<engine::MeshRenderer>(std::move(mesh), material);
  };
  // Low-faced shapes: a wave brings many bodies, and a frame has to draw them all.
  using engine::meshes::box;
  using engine::meshes::cylinder;
  const auto sphere = engine::meshes::low_sphere;
  const auto capsule = engine::meshes::low_capsule;

  // A hunched torso: a broad chest over a narrower belly, the shirt torn open at the front.
  engine::Object& body = part("Body", {0, 1.15f, 0});
  shape(body, "BodyMesh", sphere(), clothes, {0, 0.13f, -0.02f}, {0.54f, 0.5f, 0.34f}, 12.0f);
  shape(body, "Belly", sphere(), dark_skin, {0, -0.1f, 0.03f}, {0.4f, 0.42f, 0.28f});
  shape(body, "Pelvis", box(), worn, {0, -0.3f, 0}, {0.4f, 0.18f, 0.26f});
  for (float side : {-1.0f, 1.0f}) {
    shape(body, side < 0 ? "ShoulderL" : "ShoulderR", sphere(), clothes, {0.25f * side, 0.27f, -0.02f},
          {0.22f, 0.2f, 0.22f});
  }
  shape(body, "Neck", cylinder(), skin, {0, 0.4f, 0.03f}, {0.13f, 0.16f, 0.13f}, 15.0f);

  // A skull with a heavy brow, a hanging jaw and glowing eyes.
  engine::Object& head = part("Head", {0, 1.68f, 0.02f});
  shape(head, "HeadMesh", sphere(), skin, {0, 0.03f, 0}, {0.3f, 0.33f, 0.32f});
  shape(head, "Brow", box(), dark_skin, {0, 0.07f, 0.12f}, {0.27f, 0.06f, 0.09f}, -10.0f);
  shape(head, "Jaw", box(), dark_skin, {0, -0.11f, 0.06f}, {0.2f, 0.1f, 0.17f}, 18.0f);
  for (float side : {-1.0f, 1.0f}) {
    shape(head, side < 0 ? "EyeL" : "EyeR", sphere(), eyes, {0.065f * side, 0.025f, 0.145f}, {0.055f, 0.045f, 0.04f});
  }

  // Limbs hang from their joint: the shapes sit below the part's origin so that a rotation
  // of the part swings the limb. Forearms reach a little forward.
  for (float side : {-1.0f, 1.0f}) {
    engine::Object& arm = part(side < 0 ? "ArmL" : "ArmR", {0.36f * side, 1.45f, 0});
    const std::string a = side < 0 ? "ArmL" : "ArmR";
    shape(arm, a + "Mesh", capsule(), clothes, {0, -0.15f, 0.01f}, {0.14f, 0.15f, 0.14f});
    shape(arm, a + "Fore", capsule(), skin, {0, -0.43f, 0.08f}, {0.115f, 0.14f, 0.115f}, -18.0f);
    shape(arm, a + "Hand", sphere(), dark_skin, {0, -0.61f, 0.14f}, {0.11f, 0.14f, 0.09f}, -25.0f);
    engine::Object& leg = part(side < 0 ? "LegL" : "LegR", {0.14f * side, 0.82f, 0});
    const std::string l = side < 0 ? "LegL" : "LegR";
    shape(leg, l + "Mesh", capsule(), worn, {0, -0.2f, 0}, {0.18f, 0.11f, 0.19f});
    shape(leg, l + "Shin", capsule(), worn, {0, -0.55f, 0.01f}, {0.145f, 0.11f, 0.15f});
    shape(leg, l + "Foot", box(), boots, {0, -0.775f, 0.05f}, {0.15f, 0.09f, 0.27f});
  }
}

}  // namespace game
