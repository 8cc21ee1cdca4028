// The level frame's work done on DetourCrowd and Bullet alone, next to the game's in the same
// binary: the same map, bake settings and spawns; every agent chases the player and, within
// striking distance, leaves the crowd, turns to the player and casts its strike ray; each
// creature is a kinematic compound of six hit zones that follows its agent and swings its
// limbs; one physics step per frame.

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.hpp"
#include "engine/nav/navigation.hpp"
#include "level_scenario.hpp"

namespace bench {
namespace {

// RawLevel owns the crowd, the physics world and the creatures, and init() must succeed before
// frame() is called. In a frame each creature first decides from its position of the frame before,
// then the crowd moves its agents, then the bodies and limbs are placed from the result, and last
// the world is stepped. A creature is either a crowd agent or a striker, and its agent index tells
// which. The extents below are how far from a point the nearest polygon is searched, on each axis.
constexpr float kHalfExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr int kMaxAgents = engine::Navigation::kMaxAgents;

// The world keeps a plain pointer to the body, which is held by unique_ptr so that its address
// stays the same when the creatures vector grows. The body is declared after its shape, so it is
// destroyed first.
struct Creature {
  int agent = -1;  // its crowd index, or -1 while it strikes (or is off the mesh)
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  // Starts absurdly far away, so that the first comparison with the player's position always asks
  // for a move.
  glm::vec3 requested{1.0e9f};  // the target of its last move request
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> body;
};

// The order of the members matters: the world points to the solver, broadphase and dispatcher
// declared above it, and is destroyed before them.
struct RawLevel {
  std::unique_ptr<engine::NavMesh> mesh;
  dtCrowd* crowd = dtAllocCrowd();
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btTriangleIndexVertexArray> ground_mesh;
  std::unique_ptr<btBvhTriangleMeshShape> ground_shape;
  std::unique_ptr<btCollisionObject> ground;
  btCapsuleShape player_shape{0.4f, 1.0f};
  std::unique_ptr<btCollisionObject> player;
  btSphereShape head{0.19f};
  btBoxShape body{btVector3(0.25f, 0.375f, 0.17f)};
  btBoxShape arm{btVector3(0.08f, 0.32f, 0.08f)};
  btBoxShape leg{btVector3(0.1f, 0.41f, 0.11f)};
  std::vector<Creature> creatures;
  Scenario sc;
  float time = 0.0f;

  // The creatures, the ground and the player are destroyed before the world, so they are taken out
  // of it here. The crowd is freed while the mesh it walks on still exists. Both objects are
  // checked because init() may have failed before making them.
  ~RawLevel() {
    for (Creature& c : creatures) world.removeRigidBody(c.body.get());
    if (ground) world.removeCollisionObject(ground.get());
    if (player) world.removeCollisionObject(player.get());
    dtFreeCrowd(crowd);
  }

  bool init(Map map, int n) {
    sc = scenario(map, n);
    auto built = engine::NavMesh::build(sc.vertices, sc.indices);
    if (!built) return false;
    mesh = std::move(built.value());
    crowd->init(kMaxAgents, 2.0f, &mesh->detour_mesh());
    // Slot 0 is copied and its sampling changed, then stored in slot 1, which params() selects
    // through obstacleAvoidanceType.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(1, &avoidance);

    // Bullet reads the triangles in place, without a copy: the vectors in sc must not change or be
    // moved while the ground shape exists.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(sc.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(sc.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(sc.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(sc.vertices.data());
    part.m_vertexStride = sizeof(glm::vec3);
    ground_mesh = std::make_unique<btTriangleIndexVertexArray>();
    ground_mesh->addIndexedMesh(part, PHY_INTEGER);
    ground_shape = std::make_unique<btBvhTriangleMeshShape>(ground_mesh.get(), true);
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(ground_shape.get());
    world.addCollisionObject(ground.get());
    player = std::make_unique<btCollisionObject>();
    player->setCollisionShape(&player_shape);
    player->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(sc.player.x, sc.player.y, sc.player.z)));
    world.addCollisionObject(player.get());

    for (const glm::vec3& at : sc.spawns) {
      Creature c;
      c.position = at;
      c.shape = std::make_unique<btCompoundShape>();
      // The zone shapes are shared by the creatures; only the compound is each one's own, since
      // its limbs move. Boxes take half extents: a body centred at 1.05 with 0.375 reaches from
      // 0.675 to 1.425.
      auto add = [&](btCollisionShape* s, float x, float y) {
        c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(x, y, 0)), s);
      };
      add(&head, 0, 1.6f);
      add(&body, 0, 1.05f);
      add(&arm, -0.35f, 1.1f);
      add(&arm, 0.35f, 1.1f);
      add(&leg, -0.15f, 0.4f);
      add(&leg, 0.15f, 0.4f);
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
      c.body = std::make_unique<btRigidBody>(info);
      // With mass 0 and the kinematic flag, the body goes where frame() puts it and no force moves
      // it.
      c.body->setCollisionFlags(c.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      c.body->setActivationState(DISABLE_DEACTIVATION);
      c.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      world.addRigidBody(c.body.get());
      creatures.push_back(std::move(c));
    }
    return true;
  }

  static dtCrowdAgentParams params() {
    dtCrowdAgentParams ap{};
    ap.radius = 0.4f;
    ap.height = 2.0f;
    ap.maxAcceleration = 12.0f;
    ap.maxSpeed = 4.0f;
    // With a radius of 0.4 this is 4.8, and the path optimization range below is 12.
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.obstacleAvoidanceType = 1;
    ap.separationWeight = 2.0f;
    return ap;
  }

  // Chases, or strikes when near: the creature's decision for this frame.
  void hunt(Creature& c) {
    const glm::vec3 d = sc.player - c.position;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < kStrikeRange) {
      if (c.agent >= 0) crowd->removeAgent(c.agent);
      c.agent = -1;
      // Forgets the last request, so that a creature that takes up the chase again gets a new
      // target with its new agent.
      c.requested = glm::vec3(1.0e9f);
      // Yaw 0 faces +z: a player straight along +x gives a quarter turn, and sin and cos then
      // point the ray along +x.
      c.yaw = std::atan2(d.x, d.z);
      // Starts 0.55 ahead of the creature's centre, beyond its own hit zones even when the limbs
      // swing, so the ray does not start inside them.
      const btVector3 from(c.position.x + 0.55f * std::sin(c.yaw), c.position.y + 1.2f,
                           c.position.z + 0.55f * std::cos(c.yaw));
      const btVector3 to = from + btVector3(std::sin(c.yaw), 0, std::cos(c.yaw)) * kStrikeRange;
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      world.rayTest(from, to, hit);
      benchmark::DoNotOptimize(hit.m_collisionObject);
      return;
    }
    const dtQueryFilter* filter = crowd->getFilter(0);
    dtPolyRef ref = 0;
    float on[3];
    if (c.agent < 0) {
      const float pos[3] = {c.position.x, c.position.y, c.position.z};
      // Off the mesh the creature stays where it is without an agent and tries again next frame,
      // as it does when the crowd is full.
      if (dtStatusFailed(crowd->getNavMeshQuery()->findNearestPoly(pos, kHalfExtents, filter, &ref, on)) || ref == 0) return;
      const dtCrowdAgentParams ap = params();
      c.agent = crowd->addAgent(on, &ap);
      if (c.agent < 0) return;
    }
    const glm::vec3 moved = sc.player - c.requested;
    // The limit is 0.5 squared: a new target is requested only once the player is at least half a
    // unit from the last one.
    if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z < 0.25f) return;  // still on its way there
    const float target[3] = {sc.player.x, sc.player.y, sc.player.z};
    if (dtStatusSucceed(crowd->getNavMeshQuery()->findNearestPoly(target, kHalfExtents, filter, &ref, on)) && ref != 0) {
      crowd->requestMoveTarget(c.agent, ref, on);
      // Recorded only after a polygon was found, so a failed search is repeated next frame.
      c.requested = sc.player;
    }
  }

  void frame() {
    const float dt = static_cast<float>(kFrame);
    time += dt;
    for (Creature& c : creatures) hunt(c);
    crowd->update(dt, nullptr);
    const float swing = 0.5f * std::sin(time * 10.0f);
    for (Creature& c : creatures) {
      if (c.agent >= 0) {
        const dtCrowdAgent* ag = crowd->getAgent(c.agent);
        c.position = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        // Below a speed of 0.1 the direction means little, so the last yaw is kept.
        if (ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > 0.01f) c.yaw = std::atan2(ag->vel[0], ag->vel[2]);
      }
      c.body->setWorldTransform(
          btTransform(btQuaternion(btVector3(0, 1, 0), c.yaw), btVector3(c.position.x, c.position.y, c.position.z)));
      // The limbs swing: their hit zones follow.
      for (int k = 2; k < 6; ++k) {
        btTransform t = c.shape->getChildTransform(k);
        t.setRotation(btQuaternion(btVector3(1, 0, 0), k % 2 == 0 ? swing : -swing));
        // The compound's bounds are recomputed once, after the last limb, instead of four times.
        c.shape->updateChildTransform(k, t, k == 5);
      }
    }
    // With no substeps allowed, Bullet advances by exactly dt in a single step.
    world.stepSimulation(dt, 0, dt);
  }
};

void BM_RawLevelFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RawLevel w;
  if (!w.init(state.range(1) != 0 ? Map::open : Map::level, n)) {
    state.SkipWithError("navigation mesh");
    return;
  }
  // The two extra frames match those the game's benchmark runs before its own warm-up.
  for (int k = 0; k < kWarmupFrames + 2; ++k) w.frame();
  FrameTimes times;
  times.measure(state, [&] { w.frame(); });
  times.report(state, n);
}
LEVEL_BENCH_CASES(BM_RawLevelFrame);

}  // namespace
}  // namespace bench
