#pragma once
// The --trace file: one JSON line per game event. The game reports screens, losses and
// clears itself; this adds the scene loads, the preferences writes and the sounds played.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/result.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace engine {
class Engine;
class Mixer;
}  // namespace engine

namespace app {

// A preferences store that passes every write on, then reports it to the trace with its
// outcome ("saved" or "unsaved"); a retry that saves what had failed is reported too.
class TracingPrefs final : public engine::PrefsStore {
 public:
  TracingPrefs(engine::PrefsStore& inner, const engine::Engine* const* engine) : inner_(inner), engine_(engine) {}
  std::int32_t read_int(std::string_view key) const override { return inner_.read_int(key); }
  bool write_int(std::string_view key, std::int32_t value) override;
  bool write_ints(const engine::PrefsValues& values) override;
  std::size_t unsaved_count() const override { return inner_.unsaved_count(); }
  bool retry_unsaved() override;

 private:
  engine::PrefsStore& inner_;
  const engine::Engine* const* engine_;  // set once the engine exists
};

class TraceFile {
 public:
  static engine::Result<std::unique_ptr<TraceFile>> open(const std::filesystem::path& file);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  // After each frame: reports a scene that was loaded and the sounds that started.
  void after_frame(const engine::Engine& engine, const engine::Mixer& mixer);

 private:
  explicit TraceFile(std::FILE* f) : file_(f) {}
  std::FILE* file_;
  std::uint64_t scene_loads_seen_ = 0;
  std::size_t plays_seen_ = 0;
};

}  // namespace app
