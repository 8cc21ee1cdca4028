#include "game/models/creature_model.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"

namespace game {
namespace {

// Shapes of revolution with few faces: a wave brings hundreds of bodies and a frame draws
// them all, so a creature stays around 1,500 triangles. Each is 1 unit tall, centred.
engine::MeshPtr torso_mesh() {  // a chest broad at the shoulders over a narrower waist
  static const engine::MeshPtr shared = engine::meshes::revolve(
      "creature_torso",
      {{0, -0.5f}, {0.34f, -0.46f}, {0.4f, -0.26f}, {0.46f, 0.04f}, {0.5f, 0.27f}, {0.43f, 0.43f}, {0.2f, 0.5f}, {0, 0.5f}},
      8);
  return shared;
}

engine::MeshPtr skull_mesh() {  // a high cranium over hollow cheeks and a narrow chin
  static const engine::MeshPtr shared = engine::meshes::revolve(
      "creature_skull",
      {{0, -0.5f}, {0.22f, -0.46f}, {0.33f, -0.3f}, {0.4f, -0.06f}, {0.5f, 0.15f}, {0.46f, 0.34f}, {0.3f, 0.46f}, {0, 0.5f}},
      8);
  return shared;
}

engine::MeshPtr limb_mesh() {  // a muscle: full near its top, tapering to the joint below
  static const engine::MeshPtr shared = engine::meshes::revolve(
      "creature_limb",
      {{0, -0.5f}, {0.3f, -0.46f}, {0.38f, -0.3f}, {0.5f, 0.08f}, {0.48f, 0.34f}, {0.32f, 0.47f}, {0, 0.5f}}, 7);
  return shared;
}

engine::MeshPtr knob_mesh() {  // a rough ball for joints, hands and hips
  static const engine::MeshPtr shared = engine::meshes::revolve(
      "creature_knob", {{0, -0.5f}, {0.35f, -0.35f}, {0.5f, 0.0f}, {0.35f, 0.35f}, {0, 0.5f}}, 6);
  return shared;
}

constexpr float kRimLight = 1.1f;

}  // namespace

void build_creature_model(engine::Object& root, const CreatureLook& look) {
  engine::Scene& s = root.scene();
  const auto skin = engine::make_material(look.skin);
  const auto clothes = engine::make_material(look.clothes);
  const auto dark_skin = engine::make_material(glm::vec4(glm::vec3(look.skin) * 0.62f, 1.0f));
  const auto worn = engine::make_material(glm::vec4(glm::vec3(look.clothes) * 0.7f, 1.0f));
  const auto boots = engine::make_material({0.12f, 0.10f, 0.09f, 1});
  const auto eyes = engine::make_material({1.0f, 0.55f, 0.15f, 1}, true);  // they glow: a creature reads at a distance
  // A pale rim along every outline: at the usual fight range a creature stands out from the
  // ground, the walls and the fog behind it.
  for (const auto& m : {skin, clothes, dark_skin, worn, boots}) m->rim = kRimLight;
  const float k = look.scale;
  // The parts are the joints the poses turn (and the hit zones sit on); the shapes hang
  // from them as children, placed in the part's frame.
  auto part = [&](const char* name, glm::vec3 at, engine::Object& parent) -> engine::Object& {
    engine::Object& o = s.create_object(name, &parent);
    o.set_local_position(at * k);
    return o;
  };
  auto shape = [&](engine::Object& joint, const std::string& name, engine::MeshPtr mesh, const engine::MaterialPtr& material,
                   glm::vec3 at, glm::vec3 size, float pitch = 0.0f) {
    engine::Object& o = s.create_object(name, &joint);
    o.set_local_position(at * k);
    o.set_local_scale(size * k);
    if (pitch != 0.0f) o.set_local_rotation(glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)));
    o.add<engine::MeshRenderer>(std::move(mesh), material);
  };
  using engine::meshes::box;
  const auto torso = torso_mesh();
  const auto skull = skull_mesh();
  const auto limb = limb_mesh();
  const auto knob = knob_mesh();

  // A hunched torso: a broad chest over a narrower belly, hips below, the neck thrust forward.
  engine::Object& body = part("Body", {0, 1.15f, 0}, root);
  shape(body, "BodyMesh", torso, clothes, {0, 0.06f, -0.02f}, {0.56f, 0.66f, 0.34f}, 12.0f);
  shape(body, "Belly", knob, dark_skin, {0, -0.1f, 0.05f}, {0.36f, 0.34f, 0.26f});
  shape(body, "Pelvis", knob, worn, {0, -0.3f, 0}, {0.42f, 0.24f, 0.28f});
  for (float side : {-1.0f, 1.0f}) {
    shape(body, side < 0 ? "ShoulderL" : "ShoulderR", knob, clothes, {0.25f * side, 0.27f, -0.02f}, {0.22f, 0.2f, 0.22f});
  }
  shape(body, "Neck", limb, skin, {0, 0.4f, 0.04f}, {0.13f, 0.2f, 0.13f}, 20.0f);

  // A skull with a heavy brow, a hanging jaw, a nose stump and glowing eyes.
  engine::Object& head = part("Head", {0, 1.68f, 0.02f}, root);
  shape(head, "HeadMesh", skull, skin, {0, 0.03f, 0}, {0.29f, 0.36f, 0.32f});
  shape(head, "Brow", knob, dark_skin, {0, 0.08f, 0.12f}, {0.28f, 0.07f, 0.1f}, -10.0f);
  shape(head, "Jaw", knob, dark_skin, {0, -0.12f, 0.06f}, {0.19f, 0.1f, 0.19f}, 22.0f);
  shape(head, "Nose", box(), dark_skin, {0, 0.0f, 0.16f}, {0.05f, 0.07f, 0.05f}, 15.0f);
  for (float side : {-1.0f, 1.0f}) {
    shape(head, side < 0 ? "EyeL" : "EyeR", box(), eyes, {0.065f * side, 0.035f, 0.145f}, {0.06f, 0.035f, 0.03f});
  }

  // Limbs hang from their joint: the shapes sit below the part's origin so that a rotation
  // of the part swings the limb. Elbows and knees are joints of their own, children of the
  // shoulder and the hip, so that the poses can bend them.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    engine::Object& arm = part(left ? "ArmL" : "ArmR", {0.36f * side, 1.45f, 0}, root);
    const std::string a = left ? "ArmL" : "ArmR";
    shape(arm, a + "Mesh", limb, clothes, {0, -0.15f, 0}, {0.15f, 0.34f, 0.15f});
    // The elbow rests bent: the arms swing with it in the walk and the run, and only the strike
    // and the fall turn it further.
    engine::Object& forearm = part(left ? "ForearmL" : "ForearmR", {0, -0.31f, 0}, arm);
    forearm.set_local_rotation(glm::angleAxis(glm::radians(-36.0f), glm::vec3(1, 0, 0)));
    shape(forearm, a + "Fore", limb, skin, {0, -0.14f, 0}, {0.12f, 0.3f, 0.12f});
    shape(forearm, a + "Hand", knob, dark_skin, {0, -0.33f, 0.01f}, {0.1f, 0.15f, 0.08f});

    engine::Object& leg = part(left ? "LegL" : "LegR", {0.14f * side, 0.82f, 0}, root);
    const std::string l = left ? "LegL" : "LegR";
    shape(leg, l + "Mesh", limb, worn, {0, -0.2f, 0}, {0.2f, 0.46f, 0.21f});
    engine::Object& shin = part(left ? "ShinL" : "ShinR", {0, -0.42f, 0}, leg);
    shape(shin, l + "Knee", knob, worn, {0, 0.0f, 0.01f}, {0.15f, 0.14f, 0.16f});
    shape(shin, l + "Shin", limb, worn, {0, -0.17f, 0}, {0.15f, 0.38f, 0.16f});
    shape(shin, l + "Foot", box(), boots, {0, -0.355f, 0.05f}, {0.15f, 0.09f, 0.27f});
  }
}

}  // namespace game
