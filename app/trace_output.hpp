#pragma once
// The --trace file: one JSON line per game event. The game reports screens, losses and
// clears itself; this adds the scene loads, the preferences writes and the sounds played.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/result.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "file_access.hpp"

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
  // Refuses what open_output_file refuses; `keep` are files the trace must not overwrite.
  static engine::Result<std::unique_ptr<TraceFile>> open(const std::filesystem::path& file, const KeptFiles& keep = {});
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  // After each frame: reports a scene that was loaded and the sounds that started, which it
  // takes from the mixer's record (so the record never outgrows one frame). A failed write
  // is logged once; play goes on.
  void after_frame(const engine::Engine& engine, engine::Mixer& mixer);
  // At the end of the run: true when every line reached the file. A trace that could not be
  // written fails the run, so that nobody takes a cut trace for the whole.
  bool complete();
  const std::filesystem::path& name() const { return name_; }

 private:
  TraceFile(FilePtr f, std::filesystem::path name) : file_(std::move(f)), name_(std::move(name)) {}
  FilePtr file_;
  std::filesystem::path name_;
  std::uint64_t scene_loads_seen_ = 0;
  bool write_failed_ = false;
};

}  // namespace app
