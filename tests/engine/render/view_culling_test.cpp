// What a view draws, worked out with no GL: renderers outside the camera's frustum or the
// sun's shadow box are left out, one that straddles an edge is kept; the round meshes carry
// coarser copies, chosen by the size they show at, with a margin against flicker and a
// scope's zoom bringing the near detail back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render/level_of_detail.hpp"
#include "engine/render/mesh_batches.hpp"
#include "engine/render/shadow_box.hpp"
#include "test_engine.hpp"

namespace {

using engine::Object;
using engine::Scene;

// With the height below, this stands for a 1280 by 720 picture. The aspect sets the frustum's
// width, and the height turns sizes into pixels for the level of detail.
constexpr float kAspect = 16.0f / 9.0f;
constexpr float kPixelsHigh = 720.0f;

// The centres of every instance the batches hold.
std::vector<glm::vec3> drawn_at(const engine::MeshBatches& batches) {
  std::vector<glm::vec3> at;
  for (const auto& [key, batch] : batches.batches()) {
    // Column 3 of a glm matrix is its translation, so this is where the object's origin lies in
    // the world. The order follows the batches, not the scene, which is why the tests search by
    // position.
    for (const engine::MeshInstance& i : batch.instances) at.push_back(glm::vec3(i.model[3]));
  }
  return at;
}

// Compares within a thousandth of a unit to allow for float rounding. Test objects therefore need
// places further apart than that, or one would answer for another.
bool holds(const std::vector<glm::vec3>& points, glm::vec3 p) {
  for (const glm::vec3& q : points) {
    if (glm::distance(p, q) < 1e-3f) return true;
  }
  return false;
}

// A camera at the origin looking down +Z (60 degrees high, far plane at 100 wu) and one unit
// box per case.
struct CullCase {
  const char* what;
  glm::vec3 at;
  // In the shadow test the same field says whether the sun's box keeps the object as a caster.
  bool drawn;
};

TEST(ViewCulling, TheCameraDrawsWhatIsInsideItsFrustumAndWhatStraddlesItsEdges) {
  // Half the view's width at depth z is z * tan(30 degrees) * aspect.
  const float half_width_at_10 = 10.0f * std::tan(glm::radians(30.0f)) * kAspect;
  // A unit box reaches 0.5 from its centre along an axis and about 0.87 to a corner. At z = 100.3
  // it starts at 99.8, inside the far plane; at 101 even a sphere round its corners starts at
  // 100.13, outside. At depth 10 the half width is about 10.26 and the half height about 5.77, so
  // an overshoot of 0.3 straddles an edge and 2.0 clears it.
  const CullCase cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind the camera", {0, 0, -10}, false},
      {"just behind the camera, reaching past it", {0, 0, -0.4f}, true},
      {"beyond the far plane", {0, 0, 101}, false},
      {"straddling the far plane", {0, 0, 100.3f}, true},
      {"straddling the left edge", {-half_width_at_10 - 0.3f, 0, 10}, true},
      {"wholly left of the view", {-half_width_at_10 - 2.0f, 0, 10}, false},
      {"straddling the top edge", {0, 10.0f * std::tan(glm::radians(30.0f)) + 0.3f, 10}, true},
      {"far above the view", {0, 20, 10}, false},
  };
  test::TestEngine t;
  Scene& s = t.load([&](Scene& scene) {
    Object& camera = scene.create_object("camera");
    // Only the far plane is set. The edge cases above are worked out for 60 degrees, so they
    // depend on the camera's default field of view.
    auto& c = camera.add<engine::Camera>();
    c.far_plane = 100.0f;
    for (const CullCase& k : cases) {
      Object& o = scene.create_object(k.what);
      o.set_local_position(k.at);
      o.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({1, 1, 1, 1}));
    }
  });
  t.frame();
  engine::MeshBatches batches;
  const auto& world = engine::RenderWorld::in(s);
  batches.collect_for_view(world.renderers, engine::view_of(*world.cameras.front(), kAspect, kPixelsHigh));
  const auto drawn = drawn_at(batches);
  int expected_culled = 0;
  for (const CullCase& k : cases) {
    EXPECT_EQ(holds(drawn, k.at), k.drawn) << k.what;
    expected_culled += k.drawn ? 0 : 1;
  }
  // The cases own the only renderers in the scene, so the count must match exactly: four of the
  // nine are left out.
  EXPECT_EQ(batches.culled_count(), expected_culled);
}

TEST(ViewCulling, ARendererOfAnotherLayerOrHiddenOrFadedOutIsNotDrawn) {
  test::TestEngine t;
  Scene& s = t.load([](Scene& scene) {
    scene.create_object("camera").add<engine::Camera>();
    // Returns the renderer so that a caller can change its layer or switch it off. All four boxes
    // stand at depth 5 with x from 0 to 3, where the view is about 5.1 wide to each side, so none
    // is missing because of the frustum.
    auto add = [&](const char* name, glm::vec3 at, glm::vec4 color) -> engine::MeshRenderer& {
      Object& o = scene.create_object(name);
      o.set_local_position(at);
      return o.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material(color));
    };
    add("weapon layer", {0, 0, 5}, {1, 1, 1, 1}).layer = engine::kLayerWeapon;
    add("hidden", {1, 0, 5}, {1, 1, 1, 1}).set_enabled(false);
    add("faded out", {2, 0, 5}, {1, 1, 1, 0});
    add("half faded", {3, 0, 5}, {1, 1, 1, 0.5f});
  });
  t.frame();
  engine::MeshBatches batches;
  const auto& world = engine::RenderWorld::in(s);
  batches.collect_for_view(world.renderers, engine::view_of(*world.cameras.front(), kAspect, kPixelsHigh));
  const auto drawn = drawn_at(batches);
  // Stops here unless exactly one is left; the position then tells that it is the half faded one.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(holds(drawn, {3, 0, 5}));
  for (const auto& [key, batch] : batches.batches()) {
    // A batch can be present with no instances, and its transparency would say nothing about what
    // was drawn.
    if (!batch.instances.empty()) {
      EXPECT_TRUE(batch.transparent) << "a colour below full alpha blends";
    }
  }
}

TEST(ViewCulling, TheSunsShadowBoxKeepsCastersOutOfViewAndLeavesOutWhatCastsNone) {
  const glm::vec3 eye(0, 1.7f, 0);
  const glm::vec3 forward(0, 0, 1);
  const glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
  // The box is built from an eye, a direction and the sun alone, so this scene has no camera
  // object.
  const glm::mat4 box = engine::sun_shadow_view_proj(eye, forward, sun, 1024);
  const CullCase cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind the camera, out of its view, in the box", {0, 0, -5}, true},
      {"far beyond the box", {0, 0, 200}, false},
      {"far to the side", {150, 0, 10}, false},
  };
  test::TestEngine t;
  Scene& s = t.load([&](Scene& scene) {
    int n = 0;
    for (const CullCase& k : cases) {
      Object& o = scene.create_object(k.what);
      o.set_local_position(k.at);
      auto material = engine::make_material({1, 1, 1, 1});
      // Materials that part the camera's batches, and not the shadow map's.
      if (n == 1) material->texture = engine::checker_texture(8, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
      if (n == 2) material->emission = 0.5f;
      if (n == 3) material->rim = 1.0f;
      ++n;
      o.add<engine::MeshRenderer>(engine::meshes::box(), material);
    }
    Object& glow = scene.create_object("unlit");
    // This and the glass stand one and two units beside the kept box at depth 10, so it is their
    // material, not their place, that leaves them out.
    glow.set_local_position({1, 0, 10});
    glow.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({1, 1, 1, 1}, true));
    Object& glass = scene.create_object("transparent");
    glass.set_local_position({2, 0, 10});
    glass.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({1, 1, 1, 0.5f}));
  });
  t.frame();
  engine::MeshBatches casters;
  casters.collect_shadow_casters(engine::RenderWorld::in(s).renderers, box);
  const auto drawn = drawn_at(casters);
  for (const CullCase& k : cases) EXPECT_EQ(holds(drawn, k.at), k.drawn) << k.what;
  EXPECT_FALSE(holds(drawn, {1, 0, 10})) << "an unlit surface casts no shadow";
  EXPECT_FALSE(holds(drawn, {2, 0, 10})) << "nor does a blended one";
  int filled = 0;
  // Counts only batches with instances. The two boxes the sun's box keeps, one plain and one
  // textured, must share a single batch.
  for (const auto& [key, batch] : casters.batches()) filled += batch.instances.empty() ? 0 : 1;
  EXPECT_EQ(filled, 1) << "depth alone: every box in one draw, whatever its material";
}

TEST(LevelOfDetail, EachRoundMeshHasCoarserCopiesOfTheSameSize) {
  for (const engine::MeshPtr& mesh : {engine::meshes::sphere(), engine::meshes::low_sphere(), engine::meshes::capsule(),
                                      engine::meshes::low_capsule(), engine::meshes::cylinder()}) {
    // Exactly two copies, asserted because coarser[1] is read below.
    ASSERT_EQ(mesh->coarser.size(), 2u) << mesh->name;
    const engine::BoundingSphere full = engine::bounds_of(*mesh);
    // Holds the index count, which ranks the levels just as a count of faces would. It is lowered
    // after each copy, so a copy is compared with the level before it and not with the full mesh.
    std::size_t triangles = mesh->indices.size();
    for (const engine::MeshPtr& copy : mesh->coarser) {
      EXPECT_LT(copy->indices.size(), triangles) << copy->name << " has fewer faces than the level before";
      triangles = copy->indices.size();
      // Culled by the full mesh's bounds, the copy must lie within them, and fill them.
      float reach = 0.0f;
      // Measured from the full mesh's centre, not the copy's own, since that is the sphere used
      // for culling. For a radius of 0.5 the farthest vertex must lie between 0.45 and 0.5001.
      for (const engine::Vertex& v : copy->vertices) reach = std::max(reach, glm::distance(v.position, full.centre));
      EXPECT_LE(reach, full.radius + 1e-4f) << copy->name;
      EXPECT_GT(reach, full.radius * 0.9f) << copy->name;
    }
    // Level 0 is the mesh itself and level n is coarser[n - 1]. The comparison is of pointers, so
    // the very same mesh must come back, not an equal one.
    EXPECT_EQ(engine::mesh_at_level(mesh, 0), mesh);
    EXPECT_EQ(engine::mesh_at_level(mesh, 2), mesh->coarser[1]);
    EXPECT_EQ(engine::mesh_at_level(mesh, 5), mesh->coarser[1]) << "past the coarsest: the coarsest";
  }
  EXPECT_EQ(engine::mesh_at_level(engine::meshes::box(), 2), engine::meshes::box()) << "a box has no coarser copy";
}

TEST(LevelOfDetail, ALevelChangesAtItsBoundaryGoingOutAndOnlyPastTheMarginComingBack) {
  const engine::LodSettings settings;
  const float t0 = settings.coarser_below[0];
  const float t1 = settings.coarser_below[1];
  // Going out, a level changes as soon as the size drops below its boundary; coming back, the size
  // must exceed the boundary times this factor.
  const float margin = 1.0f + settings.hysteresis;
  // A walk away and back, as the screen sizes it passes through.
  const struct {
    float size;
    int level;
  } walk[] = {
      {t0 * 2.0f, 0},
      {t0 * 1.01f, 0},
      {t0 * 0.99f, 1},             // just below the first boundary: coarser
      {t0 * 1.05f, 1},             // back just above it: held, within the margin
      {t0 * (margin + 0.01f), 0},  // clear of the margin: finer again
      {t1 * 0.99f, 2},             // straight down two levels
      {t1 * 1.05f, 2},
      {t1 * (margin + 0.01f), 1},
      {t0 * (margin + 0.01f), 0},
      {t0 * 0.5f, 1},
      {t1 * 0.1f, 2},
      {t0 * 3.0f, 0},  // straight up two levels
  };
  int level = 0;
  for (const auto& step : walk) {
    // The level chosen feeds the next step, so the rows depend on their order: t0 * 1.01 gives 0
    // on the way out, while t0 * 1.05 gives 1 on the way back.
    level = engine::choose_level_of_detail(step.size, level, 2, settings);
    EXPECT_EQ(level, step.level) << "at size " << step.size;
  }
  EXPECT_EQ(engine::choose_level_of_detail(t1 * 0.1f, 0, 1, settings), 1) << "never past the mesh's coarsest copy";
  EXPECT_EQ(engine::choose_level_of_detail(t1 * 0.1f, 0, 0, settings), 0) << "a mesh without copies stays itself";
}

// One sphere of radius 0.15 wu (a creature's part) `distance` ahead of a camera of
// `field_of_view` drawing into a picture `pixels_high` tall: the level it is drawn at,
// chosen afresh.
int level_seen(float distance, float field_of_view, float pixels_high = kPixelsHigh) {
  // A new engine for each call means no level is left over from an earlier distance, so the margin
  // for coming back plays no part.
  test::TestEngine t;
  Scene& s = t.load([&](Scene& scene) {
    scene.create_object("camera").add<engine::Camera>().field_of_view = field_of_view;
    Object& part = scene.create_object("part");
    part.set_local_position({0, 0, distance});
    part.set_local_scale(glm::vec3(0.3f));
    part.add<engine::MeshRenderer>(engine::meshes::low_sphere(), engine::make_material({1, 1, 1, 1}));
  });
  t.frame();
  engine::MeshBatches batches;
  auto& world = engine::RenderWorld::in(s);
  batches.collect_for_view(world.renderers, engine::view_of(*world.cameras.front(), kAspect, pixels_high));
  // collect_for_view() has just stored the chosen level on the renderer, and the scene holds no
  // other one.
  return (*world.renderers.begin())->detail_level;
}

TEST(LevelOfDetail, ACreaturesPartGoesCoarserWithDistanceAndAScopesZoomBringsTheDetailBack) {
  const engine::LodSettings settings;
  const float tan30 = std::tan(glm::radians(30.0f));
  const float radius = engine::bounds_of(*engine::meshes::low_sphere()).radius * 0.3f;
  // Where the part's radius crosses each boundary (in pixels) through a 60 degree view.
  auto crossing = [&](float pixels) { return radius / tan30 * (kPixelsHigh * 0.5f) / pixels; };
  const float first = crossing(settings.coarser_below[0]);
  const float second = crossing(settings.coarser_below[1]);
  // Zoom divides the tangent of the half angle, not the angle: 0.577 / 4 gives about 16.4 degrees
  // in all, where a quarter of 60 would give 15 and not match four times the distance.
  const float scope_4x = glm::degrees(2.0f * std::atan(tan30 / 4.0f));  // a quarter of the view's height
  // The rows at 0.9 and 1.1 follow the settings, but the fixed ones limit them: at 2 wu the radius
  // shows at about 47 pixels and must stay at full detail, and at 60 wu at about 1.6 pixels and
  // must be at the coarsest.
  const struct {
    float distance;
    int level;
  } table[] = {
      {2.0f, 0}, {first * 0.9f, 0}, {first * 1.1f, 1}, {second * 0.9f, 1}, {second * 1.1f, 2}, {60.0f, 2},
  };
  for (const auto& row : table) {
    EXPECT_EQ(level_seen(row.distance, 60.0f), row.level) << "at " << row.distance << " wu";
    EXPECT_EQ(level_seen(row.distance * 4.0f, scope_4x), row.level)
        << "through a 4x scope, four times as far looks as near: at " << row.distance * 4.0f << " wu";
  }
  // The zoom makes 1.1 of the second distance look like 0.275 of it, which is nearer than the
  // first crossing as long as the first boundary is less than about 3.6 times the second.
  EXPECT_EQ(level_seen(second * 1.1f, scope_4x), 0) << "what is coarse to the eye is near detail in the scope";
  // At 0.9 of the first distance the size is t0 / 0.9, above the boundary; three quarters of that
  // is about 0.83 of t0, below it.
  EXPECT_EQ(level_seen(first * 0.9f, 60.0f, kPixelsHigh * 0.75f), 1)
      << "a picture drawn at three quarters has fewer pixels: coarser sooner";
}

TEST(LevelOfDetail, TheCoarserCopyIsWhatIsDrawn) {
  test::TestEngine t;
  Scene& s = t.load([](Scene& scene) {
    scene.create_object("camera").add<engine::Camera>();
    Object& far = scene.create_object("far");
    // At this distance a sphere of radius 0.5 shows about 2 pixels of radius through a 60 degree
    // view, small enough for the last copy.
    far.set_local_position({0, 0, 150});
    far.add<engine::MeshRenderer>(engine::meshes::sphere(), engine::make_material({1, 1, 1, 1}));
  });
  t.frame();
  engine::MeshBatches batches;
  auto& world = engine::RenderWorld::in(s);
  batches.collect_for_view(world.renderers, engine::view_of(*world.cameras.front(), kAspect, kPixelsHigh));
  int drawn = 0;
  for (const auto& [key, batch] : batches.batches()) {
    if (batch.instances.empty()) continue;
    EXPECT_EQ(batch.mesh, engine::meshes::sphere()->coarser.back());
    drawn += static_cast<int>(batch.instances.size());
  }
  // Without this count the test would also pass if the sphere were culled, since the loop would
  // then find nothing to check.
  EXPECT_EQ(drawn, 1);
}

}  // namespace
