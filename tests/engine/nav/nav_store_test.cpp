// Baked meshes kept in the data folder: the second load of the same geometry loads the kept
// mesh, changed geometry or a damaged file bakes anew, and without a folder nothing is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/nav/nav_mesh_store.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/memory_prefs.hpp"
#include "scratch_folder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Navigation;

// A 20 x 20 ground with a wall across it, as triangles; `wall_x` moves the wall.
void map(std::vector<glm::vec3>& v, std::vector<int>& i, float wall_x = 0.0f) {
  // Each box adds eight corners and twelve triangles. The base is taken before the corners are
  // pushed, so the second box's indices start at 8 and point to its own corners.
  auto add_box = [&](glm::vec3 c, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    const int base = static_cast<int>(v.size());
    // The three low bits of k pick the sign on x, y and z: k = 5 is binary 101 and gives the
    // corner at +x, -y, +z.
    for (int k = 0; k < 8; ++k) v.push_back(c + glm::vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z));
    // The winding matters: the top face's first triangle 2, 6, 3 runs along +z and then +x, so its
    // normal points up. Reversing the order would turn the ground's surface to face down.
    static constexpr int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int f : kFaces) i.push_back(base + f);
  };
  add_box({0, -0.5f, 0}, {20, 1, 20});
  add_box({wall_x, 1, 0}, {12, 2, 0.5f});
}

// One engine with a scene, lent `folder` as its data folder.
struct MapRun {
  // The engine is given the addresses of these three, so they are declared before it: they are
  // built first and destroyed after it.
  engine::MemoryPrefs prefs;
  engine::Input input;
  engine::RecordingPlatform platform;
  engine::Engine engine;
  explicit MapRun(const std::string& folder) : engine(engine::EngineServices{&input, &prefs, &platform, nullptr, folder}) {
    engine.register_scene(0, "map", [](engine::Scene&) {});
    engine.load_scene(0);
  }
  Navigation& nav() { return Navigation::in(*engine.scene()); }
  // Builds the mesh of the map; true when it was the kept one.
  bool build(float wall_x = 0.0f) {
    // The geometry goes to the build directly as triangles; the loaded scene is empty and only
    // gives the Navigation a place to live.
    std::vector<glm::vec3> v;
    std::vector<int> i;
    map(v, i, wall_x);
    EXPECT_TRUE(nav().build(v, i));
    return nav().mesh_was_kept();
  }
  // The straight line between these points crosses the wall, so a right path has at least one
  // corner between its two ends.
  std::vector<glm::vec3> path() { return nav().mesh()->find_path({0, 0, -5}, {0, 0, 5}); }
};

// Each test works in a scratch folder named after itself. It is removed before the test as well as
// after, because a mesh left by a run that broke off would turn an expected bake into a load.
class KeptMeshes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::scratch_path(std::string("navstore-") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
                  .string();
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string file() {
    std::vector<glm::vec3> v;
    std::vector<int> i;
    map(v, i);
    // The name comes from a key over the triangles and default settings, so this finds the file of
    // the map with the wall at 0 only. If build used other settings, the tests would look for the
    // wrong file.
    return engine::nav_store::file_for(folder_, engine::nav_store::key_of(v, i, {}));
  }
  std::string folder_;
};

TEST_F(KeptMeshes, TheSecondLoadOfTheSameGeometryUsesTheKeptMeshAndFindsTheSamePaths) {
  std::vector<glm::vec3> baked_path;
  {
    // The first engine is gone before the second one starts, so the mesh can only come back
    // through the folder, not from memory.
    MapRun first(folder_);
    EXPECT_FALSE(first.build()) << "nothing kept yet: baked";
    baked_path = first.path();
  }
  ASSERT_TRUE(fs::exists(file()));
  MapRun second(folder_);
  EXPECT_TRUE(second.build()) << "loaded, not baked";
  EXPECT_EQ(second.path(), baked_path);
  EXPECT_GT(baked_path.size(), 2u) << "round the wall";
}

TEST_F(KeptMeshes, ChangedGeometryBakesAnewAndKeepsBothMeshes) {
  EXPECT_FALSE(MapRun(folder_).build());
  MapRun moved(folder_);
  EXPECT_FALSE(moved.build(3.0f)) << "the wall moved: a new bake";
  // Each temporary MapRun is a fresh engine. Loading the moved map and then the first one shows
  // that the second bake did not overwrite or remove the first.
  EXPECT_TRUE(MapRun(folder_).build(3.0f));
  EXPECT_TRUE(MapRun(folder_).build(0.0f));
}

TEST_F(KeptMeshes, ADamagedFileBakesAnewAndIsReplaced) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // The cases that cut or lengthen the file change its size, but the flipped bytes leave it as it
  // was, so a check of the length alone would let them through.
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"cut in the header", [](std::string& b) { b.resize(10); }},
      {"cut in the data", [](std::string& b) { b.resize(b.size() / 2); }},
      {"one byte short", [](std::string& b) { b.pop_back(); }},
      {"a byte too many", [](std::string& b) { b.push_back('x'); }},
      {"a flipped byte in the data", [](std::string& b) { b[b.size() - 40] = static_cast<char>(b[b.size() - 40] ^ 0x5a); }},
      {"a flipped byte in Detour's header", [](std::string& b) { b[32 + 4] = static_cast<char>(b[32 + 4] ^ 0x01); }},
      {"another magic", [](std::string& b) { b[0] = 'X'; }},
  };
  for (const Case& c : cases) {
    // Starting from an empty folder makes the first build of each case a real bake, which gives
    // both the path to compare with and an intact file to damage.
    fs::remove_all(folder_);
    const std::vector<glm::vec3> good_path = [&] {
      MapRun r(folder_);
      r.build();
      return r.path();
    }();
    std::string bytes;
    {
      std::ifstream in(file(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    c.damage(bytes);
    {
      // The inner scope closes the stream, so the damaged bytes are written out before the next
      // engine reads the file.
      std::ofstream out(file(), std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    MapRun damaged(folder_);
    EXPECT_FALSE(damaged.build()) << c.what << ": baked anew";
    EXPECT_EQ(damaged.path(), good_path) << c.what;
    // A third engine loads without baking, which shows that the damaged file was replaced and not
    // just passed over.
    EXPECT_TRUE(MapRun(folder_).build()) << c.what << ": the new bake was kept";
  }
}

TEST_F(KeptMeshes, WithoutADataFolderNothingIsKept) {
  MapRun a("");
  EXPECT_FALSE(a.build());
  MapRun b("");
  EXPECT_FALSE(b.build());
  EXPECT_FALSE(fs::exists(folder_));
}

}  // namespace
