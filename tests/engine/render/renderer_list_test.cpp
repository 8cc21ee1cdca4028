// The draw list of a scene's mesh renderers: the order in which they awoke, kept as renderers
// come and go in any order, and read at any time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "test_engine.hpp"

namespace {

using engine::MeshRenderer;
using engine::Object;
using engine::Scene;

std::vector<std::string> drawn(Scene& s) {
  std::vector<std::string> names;
  for (const MeshRenderer* r : engine::RenderWorld::in(s).renderers) names.push_back(r->object().name());
  return names;
}

TEST(RendererList, RenderersThatGoLeaveTheOthersInTheirDrawOrder) {
  struct Case {
    const char* what;
    std::vector<int> destroyed;  // objects destroyed in this order, in one frame
  };
  const std::vector<Case> cases = {
      {"none", {}},
      {"the first", {0}},
      {"the last", {7}},
      {"every other one, backwards", {6, 4, 2, 0}},
      {"a run in the middle", {3, 4, 5}},
      {"all of them", {5, 0, 7, 1, 6, 2, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine t;
    std::vector<Object*> objects;
    t.load([&](Scene& s) {
      for (int i = 0; i < 8; ++i) {
        Object& o = s.create_object("r" + std::to_string(i));
        o.add<MeshRenderer>(engine::meshes::box(), engine::make_material({1, 1, 1, 1}));
        objects.push_back(&o);
      }
    });
    t.frame();
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i) {
      if (std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end()) {
        expected.push_back("r" + std::to_string(i));
      }
    }
    for (int i : c.destroyed) t.scene().destroy(*objects[static_cast<std::size_t>(i)]);
    t.frame();
    EXPECT_EQ(drawn(t.scene()), expected);
    EXPECT_EQ(engine::RenderWorld::in(t.scene()).renderers.size(), expected.size());
    // A renderer made now is drawn last.
    t.scene().create_object("new").add<MeshRenderer>(engine::meshes::box(), engine::make_material({1, 1, 1, 1}));
    expected.push_back("new");
    EXPECT_EQ(drawn(t.scene()), expected);
  }
}

TEST(RendererList, RemovalsBetweenReadsKeepTheOrderAndTheList) {
  test::TestEngine t;
  std::vector<Object*> objects;
  t.load([&](Scene& s) {
    for (int i = 0; i < 30; ++i) {
      Object& o = s.create_object("r" + std::to_string(i));
      o.add<MeshRenderer>(engine::meshes::box(), engine::make_material({1, 1, 1, 1}));
      objects.push_back(&o);
    }
  });
  t.frame();
  std::vector<std::string> expected = drawn(t.scene());
  // A removal, a read, two removals, a read...: every read sees the renderers left, in order.
  for (int step = 0; step < 10; ++step) {
    for (int k = 0; k <= step % 3; ++k) {
      const std::size_t i = static_cast<std::size_t>((step * 7 + k * 11) % 30);
      if (objects[i] == nullptr) continue;
      // The renderer alone goes: its object stays.
      t.scene().destroy(*objects[i]->get<MeshRenderer>());
      std::erase(expected, objects[i]->name());
      objects[i] = nullptr;
    }
    t.frame();
    EXPECT_EQ(drawn(t.scene()), expected) << "after step " << step;
  }
}

}  // namespace
