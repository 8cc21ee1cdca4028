// The engine's cost to move N creatures (a navigation agent and a kinematic body with a head
// and a torso zone each) for one frame with one physics step, next to the same work done on
// DetourCrowd and Bullet directly.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "test_engine.hpp"

namespace {

// Side length of the square ground, centred on the origin, so it spans -60 to 60 on x and z. Both
// benchmarks build their map from it and draw their points inside it.
constexpr float kMap = 120.0f;
constexpr double kFrame = 0.02;  // one physics step per frame

// Points stay within 0.45 * 120 = 54 of the centre on each axis, 6 short of the edge. The height 0
// is the top face of the ground box. Braced initialisers are evaluated left to right, so x is
// drawn before z and a seed gives the same points in both benchmarks. A point may fall inside a
// pillar.
glm::vec3 random_point(engine::Random& r) {
  return {r.range_float(-kMap * 0.45f, kMap * 0.45f), 0.0f, r.range_float(-kMap * 0.45f, kMap * 0.45f)};
}

// Ground plus a grid of pillars, as triangles.
void map_triangles(std::vector<glm::vec3>& v, std::vector<int>& i) {
  auto add_box = [&](glm::vec3 c, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Taken before the corners are pushed, so the face indices count from this box's own first
    // corner: corner 3 of the second box becomes 8 + 3 = 11.
    const int base = static_cast<int>(v.size());
    // The three low bits of k pick the side on x, y and z: k = 5 (binary 101) is the corner at +x,
    // -y, +z. kFaces relies on this numbering.
    for (int k = 0; k < 8; ++k) v.push_back(c + glm::vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z));
    static constexpr int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int f : kFaces) i.push_back(base + f);
  };
  add_box({0, -0.5f, 0}, {kMap, 1, kMap});
  // 25 pillars, centred at -30, -10, 10, 30 and 50 on each axis and standing from height 0 to 2.
  // With the ground that makes 26 boxes: 208 vertices and 312 triangles.
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 2; ++z) add_box({x * 20.0f + 10, 1, z * 20.0f + 10}, {3, 2, 3});
}

void BM_Engine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test::TestEngine t;
  std::vector<engine::NavAgent*> agents;
  t.load([](engine::Scene&) {});
  {
    std::vector<glm::vec3> v;
    std::vector<int> i;
    map_triangles(v, i);
    engine::Scene& s = t.scene();
    engine::Object& ground = s.create_object("ground");
    ground.add<engine::Collider>(
        engine::MeshShape{std::make_shared<std::vector<glm::vec3>>(v), std::make_shared<std::vector<int>>(i)});
    if (!engine::Navigation::in(s).build(v, i)) state.SkipWithError("navigation mesh");
    engine::Random r(1);
    for (int k = 0; k < n; ++k) {
      engine::Object& c = s.create_object("creature");
      c.set_local_position(random_point(r));
      c.add<engine::RigidBody>().kinematic = true;
      auto& agent = c.add<engine::NavAgent>();
      agent.speed = 3.0f;
      agents.push_back(&agent);
      engine::Object& head = s.create_object("head", &c);
      head.set_local_position({0, 1.6f, 0});
      head.add<engine::Collider>(engine::SphereShape{0.2f});
      engine::Object& torso = s.create_object("torso", &c);
      torso.set_local_position({0, 1.0f, 0});
      torso.add<engine::Collider>(engine::BoxShape{{0.6f, 0.8f, 0.4f}});
    }
  }
  t.frame(kFrame);
  // Seed 1 placed the creatures and seed 2 picks their destinations; the raw benchmark uses the
  // same seeds in the same order, so creature k gets the same two random points there.
  engine::Random r(2);
  for (auto* a : agents) a->set_destination(random_point(r));
  // 20 frames are 0.4 s of simulated time, left out of the measurement.
  for (int k = 0; k < 20; ++k) t.frame(kFrame);  // paths found, crowd moving
  for (auto _ : state) {
    t.frame(kFrame);
  }
  state.counters["creatures"] = n;
}

// Holds everything the raw benchmark steps. Bullet keeps plain pointers to the shapes, the
// dispatcher and the rest, so declaration order matters: members are destroyed in reverse, bodies
// before their shapes and the world before what it was built from. The destructor first takes the
// bodies out of the world and frees the crowd while the navigation mesh still exists.
struct RawWorld {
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
  btSphereShape head{0.2f};
  // Bullet takes half extents, so this matches the engine creature's 0.6 x 0.8 x 0.4 torso. Every
  // compound shape points at this one box and the one head sphere.
  btBoxShape torso{btVector3(0.3f, 0.4f, 0.2f)};
  std::vector<std::unique_ptr<btCompoundShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<glm::vec3> v;
  std::vector<int> i;
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(ground.get());
    dtFreeCrowd(crowd);
  }
};

void BM_RawLibraries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RawWorld w;
  map_triangles(w.v, w.i);
  // The engine's own builder makes this mesh too, outside the timed loop, so the comparison is
  // about stepping the crowd and the physics.
  auto built = engine::NavMesh::build(w.v, w.i);
  if (!built) {
    state.SkipWithError("navigation mesh");
    return;
  }
  w.mesh = std::move(built.value());
  // The capacity must cover the largest n, because addAgent returns -1 once the crowd is full.
  w.crowd->init(engine::Navigation::kMaxAgents, engine::Navigation::kMaxAgentRadius, &w.mesh->detour_mesh());
  // Starts from the crowd's profile 0 and stores the changed copy in slot 1, which the agents
  // select through obstacleAvoidanceType.
  dtObstacleAvoidanceParams avoidance = *w.crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  w.crowd->setObstacleAvoidanceParams(1, &avoidance);
  // Bullet reads the triangles in place through these pointers, so w.v and w.i must not be resized
  // once they are set.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(w.i.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(w.i.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(w.v.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(w.v.data());
  part.m_vertexStride = sizeof(glm::vec3);
  w.ground_mesh = std::make_unique<btTriangleIndexVertexArray>();
  w.ground_mesh->addIndexedMesh(part, PHY_INTEGER);
  w.ground_shape = std::make_unique<btBvhTriangleMeshShape>(w.ground_mesh.get(), true);
  w.ground = std::make_unique<btCollisionObject>();
  w.ground->setCollisionShape(w.ground_shape.get());
  w.world.addCollisionObject(w.ground.get());

  engine::Random r(1);
  // Half extents of the search box: up to 2 away on x and z and 4 on y, to snap a random point
  // onto the mesh.
  const float ext[3] = {2, 4, 2};
  std::vector<int> idx;
  for (int k = 0; k < n; ++k) {
    const glm::vec3 p = random_point(r);
    const float pos[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float on[3];
    w.crowd->getNavMeshQuery()->findNearestPoly(pos, ext, w.crowd->getFilter(0), &ref, on);
    dtCrowdAgentParams ap{};
    ap.radius = 0.4f;
    ap.height = 2.0f;
    ap.maxAcceleration = 8.0f;
    ap.maxSpeed = 3.0f;
    // With a radius of 0.4 this is 4.8, and the path optimisation range below is 12.
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.obstacleAvoidanceType = 1;
    ap.separationWeight = 2.0f;
    idx.push_back(w.crowd->addAgent(on, &ap));
    auto shape = std::make_unique<btCompoundShape>();
    shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.6f, 0)), &w.head);
    shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, 0)), &w.torso);
    // Mass 0 and no motion state: the solver never moves the body, and the frame step writes its
    // transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Set before addRigidBody, which would otherwise put a body of mass 0 to sleep.
    body->setActivationState(DISABLE_DEACTIVATION);
    w.world.addRigidBody(body.get());
    w.shapes.push_back(std::move(shape));
    w.bodies.push_back(std::move(body));
  }
  engine::Random r2(2);
  // One frame: the crowd moves first, then each body takes its agent's new position, then physics
  // steps, so collisions see this frame's places. idx[k] and bodies[k] belong to the same
  // creature.
  auto frame = [&] {
    w.crowd->update(static_cast<float>(kFrame), nullptr);
    for (int k = 0; k < n; ++k) {
      const dtCrowdAgent* ag = w.crowd->getAgent(idx[static_cast<std::size_t>(k)]);
      btTransform t(btQuaternion::getIdentity(), btVector3(ag->npos[0], ag->npos[1], ag->npos[2]));
      w.bodies[static_cast<std::size_t>(k)]->setWorldTransform(t);
    }
    // With 0 as the substep limit, Bullet makes one step of exactly kFrame instead of accumulating
    // time.
    w.world.stepSimulation(static_cast<float>(kFrame), 0, static_cast<float>(kFrame));
  };
  for (int k = 0; k < n; ++k) {
    const glm::vec3 p = random_point(r2);
    const float pos[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float on[3];
    w.crowd->getNavMeshQuery()->findNearestPoly(pos, ext, w.crowd->getFilter(0), &ref, on);
    w.crowd->requestMoveTarget(idx[static_cast<std::size_t>(k)], ref, on);
  }
  for (int k = 0; k < 20; ++k) frame();
  for (auto _ : state) frame();
  state.counters["creatures"] = n;
}

BENCHMARK(BM_Engine)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLibraries)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
