// Procedural textures kept in the data folder: a whole file of this key is read back as it is;
// a file with a wrong checksum, cut short, of another key or another format is made anew and
// replaced; a folder that cannot be written still gives the pixels. And a texture prepared on
// another thread is drawn only once its pixels are whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/surface_textures.hpp"
#include "engine/render/texture_store.hpp"
#include "scratch_folder.hpp"
#include "web_skips.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// The brick tests share this one surface, so the file they save, the key they look up and the
// pixels they expect belong together.
constexpr engine::Surface kSurface = engine::Surface::brick;

// Ties a scratch folder to a scope. Keep one instance per folder: a copy would share the path, and
// the first of the two to go would remove the folder under the other.
struct Folder {
  fs::path path;
  explicit Folder(const std::string& name) : path(test::fresh_folder("texture-store-" + name)) {}
  ~Folder() {
    // With an error code, remove_all reports failure here instead of throwing, and an exception
    // leaving a destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string str() const { return path.string(); }
};

// Binary mode keeps each byte as stored on every platform. A file that cannot be opened gives an
// empty vector, not an error.
Bytes read_all(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held, so a shortened vector leaves no old tail behind. The stream closes
// on return, so the next read sees the new bytes; an empty vector leaves an empty file.
void write_all(const std::string& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pixels no generator makes: where they come back, they were read from the file.
Bytes marked_pixels() {
  const int side = engine::surface_size(kSurface);
  Bytes b(static_cast<std::size_t>(side * side * 4));
  // The cast keeps the low eight bits: the bytes run 3, 10, 17, and at i = 37 the value 262
  // becomes 6. The pattern repeats every 256 bytes, or 64 pixels.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return b;
}

TEST(TextureStore, AKeptTextureIsReadBackInsteadOfMadeAgain) {
  Folder folder("kept");
  const int side = engine::surface_size(kSurface);
  // The key and both sides must be the ones surface_pixels() looks for; otherwise the brick would
  // be generated and the comparison below would fail.
  ASSERT_TRUE(engine::texture_store::save(folder.str(), engine::surface_key(kSurface), side, side, marked_pixels()));
  EXPECT_EQ(engine::surface_pixels(kSurface, folder.str()), marked_pixels());
}

TEST(TextureStore, AMadeTextureIsKeptAndTheSameAsOneMadeWithNoFolder) {
  Folder folder("made");
  const Bytes made = engine::surface_pixels(kSurface, folder.str());
  EXPECT_EQ(made, engine::surface_pixels(kSurface, ""));
  EXPECT_TRUE(fs::exists(engine::texture_store::file_for(folder.str(), engine::surface_key(kSurface))));
  // Equality alone would also hold if the pixels were generated a second time; the test above,
  // with its marked pixels, is what tells reading from making.
  EXPECT_EQ(engine::surface_pixels(kSurface, folder.str()), made) << "read back";
}

TEST(TextureStore, ADamagedOrForeignFileIsMadeAnewAndReplaced) {
  struct Case {
    const char* what;
    // Edits the file's bytes in place and may change their number.
    std::function<void(Bytes&)> damage;
  };
  // XOR with a nonzero mask changes the byte whatever it was. Cutting 100 bytes needs a file at
  // least that long, or the unsigned size would wrap round.
  const Case cases[] = {
      {"a pixel changed: the checksum is wrong", [](Bytes& f) { f[f.size() / 2] ^= 0x40u; }},
      {"cut short", [](Bytes& f) { f.resize(f.size() - 100); }},
      {"cut inside the header", [](Bytes& f) { f.resize(20); }},
      {"longer than its header says", [](Bytes& f) { f.push_back(0); }},
      {"another format", [](Bytes& f) { f[0] = 'X'; }},
      {"empty", [](Bytes& f) { f.clear(); }},
  };
  const std::string fresh_made = [] {
    const Bytes b = engine::surface_pixels(kSurface, "");
    return std::string(b.begin(), b.end());
  }();
  const int side = engine::surface_size(kSurface);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so the file replaced in one case is gone before the next case starts.
    Folder folder("damaged");
    const std::uint64_t key = engine::surface_key(kSurface);
    // Marked pixels go in, so a damaged file that was accepted would show up as something other
    // than the generated brick.
    ASSERT_TRUE(engine::texture_store::save(folder.str(), key, side, side, marked_pixels()));
    const std::string file = engine::texture_store::file_for(folder.str(), key);
    Bytes bytes = read_all(file);
    c.damage(bytes);
    write_all(file, bytes);
    const Bytes got = engine::surface_pixels(kSurface, folder.str());
    EXPECT_EQ(std::string(got.begin(), got.end()), fresh_made) << "the damaged file was trusted";
    // Must follow surface_pixels(), which does the replacing; loading straight from the store
    // shows what is on disk, not what was just returned.
    const auto kept = engine::texture_store::load(folder.str(), key, side, side);
    ASSERT_TRUE(kept.has_value()) << "the file was not replaced";
    EXPECT_EQ(std::string(kept->begin(), kept->end()), fresh_made);
  }
}

TEST(TextureStore, AFileOfAnotherKeyUnderThisNameIsNotUsed) {
  Folder folder("other-key");
  const int side = engine::surface_size(kSurface);
  const std::uint64_t key = engine::surface_key(kSurface);
  // Same name argument and size as the test works with, so the file cannot be turned down for its
  // dimensions.
  const std::uint64_t other = engine::texture_store::key_of("surface/brick", side, side, 999);
  ASSERT_TRUE(engine::texture_store::save(folder.str(), other, side, side, marked_pixels()));
  fs::rename(engine::texture_store::file_for(folder.str(), other), engine::texture_store::file_for(folder.str(), key));
  // Checked before surface_pixels() runs, since that call puts a valid file under this name and
  // load() would then succeed.
  EXPECT_FALSE(engine::texture_store::load(folder.str(), key, side, side).has_value());
  EXPECT_NE(engine::surface_pixels(kSurface, folder.str()), marked_pixels());
}

TEST(TextureStore, EveryPartOfWhatMadeATextureChangesItsKey) {
  const std::uint64_t base = engine::texture_store::key_of("surface/grass", 256, 256, 1);
  // The same parts must give the same key, or no kept file would be found again. Each comparison
  // with base below changes a single part.
  EXPECT_EQ(engine::texture_store::key_of("surface/grass", 256, 256, 1), base);
  EXPECT_NE(engine::texture_store::key_of("surface/dirt", 256, 256, 1), base);
  EXPECT_NE(engine::texture_store::key_of("surface/grass", 128, 256, 1), base);
  EXPECT_NE(engine::texture_store::key_of("surface/grass", 256, 128, 1), base);
  EXPECT_NE(engine::texture_store::key_of("surface/grass", 256, 256, 2), base);
  EXPECT_NE(engine::surface_key(engine::Surface::grass), engine::surface_key(engine::Surface::dirt));
}

TEST(TextureStore, AFolderThatCannotBeWrittenStillGivesThePixels) {
  Folder folder("unwritable");
  // A plain file where the folder should be: nothing can be made or kept under it, root or not.
  const fs::path blocked = folder.path / "a-file";
  write_all(blocked.string(), Bytes{1, 2, 3});
  // Has to exist before the call that logs the warning.
  engine::LogCapture log;
  const Bytes got = engine::surface_pixels(kSurface, (blocked / "data").string());
  EXPECT_EQ(got, engine::surface_pixels(kSurface, ""));
  EXPECT_TRUE(log.contains(engine::LogLevel::warning, "cannot keep a texture"));
}

TEST(TexturePreparation, PixelsMadeOnAnotherThreadAreWholeWhenTaken) {
  SKIP_WITHOUT_THREADS();
  std::promise<void> gate;
  // A shared_future can be copied, so the lambda that captures it can be too; a plain future would
  // make the lambda move-only.
  std::shared_future<void> opened = gate.get_future().share();
  engine::Texture t;
  t.width = t.height = 64;
  t.make_pixels = [opened](const std::string&) {
    opened.wait();  // held until the opener lets it go, maybe after ensure_pixels() was called
    return Bytes(64 * 64 * 4, 200);
  };
  t.prepare_pixels("");
  // The gate is still closed here, so the pixels cannot be finished, however fast the other thread
  // is.
  EXPECT_TRUE(t.pixels_pending());
  std::thread opener([&gate] { gate.set_value(); });
  t.ensure_pixels();
  EXPECT_FALSE(t.pixels_pending());
  EXPECT_EQ(t.rgba, Bytes(64 * 64 * 4, 200));
  // Joined before gate leaves scope, because the thread holds a reference to it, and destroying an
  // unjoined thread ends the program.
  opener.join();
}

TEST(TexturePreparation, TexturesPreparedTogetherEachGetTheirOwnPixelsInAnyOrder) {
  std::vector<engine::TexturePtr> textures;
  for (int i = 0; i < 4; ++i) {
    auto t = std::make_shared<engine::Texture>();
    t->width = t->height = 8;
    // Captures i by value, so each texture keeps its own fill, 10 to 13, after the loop has moved
    // on.
    t->make_pixels = [i](const std::string&) { return Bytes(8 * 8 * 4, static_cast<std::uint8_t>(10 + i)); };
    textures.push_back(t);
  }
  textures.push_back(textures[1]);  // listed twice
  textures.push_back(nullptr);
  engine::prepare_pixels(textures, "");
  for (int i : {2, 0, 3, 1}) {  // taken in another order than made
    const engine::TexturePtr& t = textures[static_cast<std::size_t>(i)];
    // No gate holds these back, so pending means not yet taken by ensure_pixels(), even where the
    // bytes may already be made.
    EXPECT_TRUE(t->pixels_pending());
    t->ensure_pixels();
    EXPECT_FALSE(t->pixels_pending());
    EXPECT_EQ(t->rgba, Bytes(8 * 8 * 4, static_cast<std::uint8_t>(10 + i))) << i;
  }
}

TEST(TexturePreparation, ASurfacePreparedOnAnotherThreadIsTheOneMadeHere) {
  Folder folder("prepared");
  const engine::TexturePtr t = engine::surface_texture(engine::Surface::metal);
  t->prepare_pixels(folder.str());
  t->prepare_pixels(folder.str());  // a second call changes nothing
  t->ensure_pixels();
  EXPECT_EQ(t->rgba, engine::surface_pixels(engine::Surface::metal, ""));
  // Looked for after ensure_pixels(), when the work on the other thread has ended.
  EXPECT_TRUE(fs::exists(engine::texture_store::file_for(folder.str(), engine::surface_key(engine::Surface::metal))));
}

}  // namespace
