/*
 * Writes game events as lines to the trace file. TraceFile::open installs a sink that writes to
 * the file, and after_frame adds scene loads and sounds, then flushes. TracingPrefs passes writes
 * to the store it wraps and reports their outcome through the same events.
 */
#include "trace_output.hpp"

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/trace.hpp"

namespace app {

// Goes through write_ints, so a single value is traced in the same way as a batch.
bool TracingPrefs::write_int(std::string_view key, std::int32_t value) { return write_ints({{std::string(key), value}}); }

bool TracingPrefs::write_ints(const engine::PrefsValues& values) {
  const bool saved = inner_.write_ints(values);  // the outcome is known only after the commit
  // The engine is looked up at each write through a pointer to a pointer; while there is none, the
  // values are still saved but no event is written.
  if (*engine_ != nullptr) {
    for (const auto& [key, value] : values) {
      game::trace::event(**engine_, "prefs_write",
                         {game::trace::text("key", key), game::trace::number("value", value),
                          game::trace::text("outcome", saved ? "saved" : "unsaved")});
    }
  }
  return saved;
}

bool TracingPrefs::retry_unsaved() {
  // Counted before the retry, since a successful one would leave nothing to count.
  const std::size_t unsaved = inner_.unsaved_count();
  const bool saved = inner_.retry_unsaved();
  if (unsaved != 0 && saved && *engine_ != nullptr) {
    game::trace::event(**engine_, "prefs_saved_again", {game::trace::number("keys", static_cast<long long>(unsaved))});
  }
  return saved;
}

engine::Result<std::unique_ptr<TraceFile>> TraceFile::open(const std::filesystem::path& file, const KeptFiles& keep) {
  auto opened = open_output_file(file, "trace file", keep);
  if (!opened) return opened.error();
  std::FILE* f = opened.value().get();
  std::unique_ptr<TraceFile> trace(new TraceFile(std::move(opened.value()), file));
  // The sink holds the bare file pointer, not ownership, so it must not outlive the TraceFile.
  game::trace::set_sink([f](const std::string& line) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
  });
  return trace;
}

// Removes the sink before the members are destroyed and the file closes, so no later event writes
// to a closed file.
TraceFile::~TraceFile() { game::trace::set_sink({}); }

bool TraceFile::complete() {
  // The flush brings out errors still hidden in the buffer. The flag keeps the message to one,
  // shared with after_frame.
  if ((std::ferror(file_.get()) != 0 || std::fflush(file_.get()) != 0) && !write_failed_) {
    write_failed_ = true;
    engine::log::error("the trace file '" + name_.string() + "' could not be written; the trace is incomplete");
  }
  return !write_failed_;
}

void TraceFile::after_frame(const engine::Engine& engine, engine::Mixer& mixer) {
  // Compares counts, so reloading the same scene is noticed too; several loads between two calls
  // give one event.
  if (engine.scene_loads() != scene_loads_seen_) {
    scene_loads_seen_ = engine.scene_loads();
    game::trace::event(engine, "scene_loaded", {game::trace::number("index", engine.active_build_index())});
  }
  for (const engine::PlayRecord& play : mixer.take_plays()) {
    game::trace::event(engine, "sound_played",
                       {game::trace::text("clip", play.clip),
                        game::trace::number("volume_percent", static_cast<long long>(play.volume * 100.0f + 0.5f))});
  }
  if ((std::ferror(file_.get()) != 0 || std::fflush(file_.get()) != 0) && !write_failed_) {
    write_failed_ = true;
    engine::log::error("the trace file '" + name_.string() + "' could not be written; the trace is incomplete");
  }
}

}  // namespace app
