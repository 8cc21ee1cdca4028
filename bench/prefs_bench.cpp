// The preferences store: a read (from memory) and a durable write (a WAL commit with sync).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/prefs/sqlite_prefs.hpp"

namespace {

// Times one preference read and one write, each benchmark on its own store in a fresh temporary
// directory that is deleted afterwards, so runs share no data.
struct TempStore {
  std::filesystem::path dir;
  std::unique_ptr<engine::SqlitePrefs> store;
  TempStore() {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/prefs-bench-XXXXXX";
    dir = mkdtemp(pattern);
    auto opened = engine::SqlitePrefs::open(dir / engine::SqlitePrefs::kFileName);
    if (opened) store = std::move(opened.value());
  }
  ~TempStore() {
    // Closes the database before its files are removed.
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_PrefsRead(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 50; ++i) t.store->write_int("lock" + std::to_string(i), 1);
  t.store->write_int("GameScore", 5000);
  for (auto _ : state) benchmark::DoNotOptimize(t.store->read_int("GameScore"));
}
BENCHMARK(BM_PrefsRead);

void BM_PrefsWrite(benchmark::State& state) {
  TempStore t;
  std::int32_t v = 0;
  // Incrementing makes each write store a different value from the last.
  for (auto _ : state) t.store->write_int("GameScore", ++v);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
