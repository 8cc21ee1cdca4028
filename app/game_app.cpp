#include "game_app.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <memory>
#include <ostream>
#include <vector>

#include "ad_overlay.hpp"
#include "desktop_shell.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/sdl_audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/core/log.hpp"
#include "engine/core/startup_timings.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/sqlite_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "game/StoredSettings.hpp"
#include "game/content/scenes.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "autopilot.hpp"
#include "data_folder_lock.hpp"
#include "file_access.hpp"
#include "input_script.hpp"
#include "soak.hpp"
#include "trace_output.hpp"
#if defined(__EMSCRIPTEN__)
#include "web_page.hpp"
#include "web_storage.hpp"
#endif

#ifndef WAVESHOOTER_VERSION
#define WAVESHOOTER_VERSION "0.0.0"
#endif

namespace app {
namespace {

// The frame as every run of the app steps it: the trace after each frame and, where no sound
// device pulls the mix, one frame's worth of audio pumped so that sounds end on time and
// "is playing" stays true to the game's clock.
void add_app_hooks(engine::FrameDriver& driver, engine::Mixer& mixer, bool pump_audio, TraceFile* trace) {
  if (pump_audio) {
    auto scratch = std::make_shared<std::vector<float>>();
    driver.after_frame([&mixer, scratch](engine::Engine&, double seconds) {
      const int frames = static_cast<int>(engine::kAudioSampleRate * seconds);
      scratch->resize(2 * static_cast<std::size_t>(frames));
      mixer.mix(scratch->data(), frames);
    });
  }
  if (trace != nullptr) {
    driver.after_frame([trace, &mixer](engine::Engine& e, double) { trace->after_frame(e, mixer); });
  }
}

int run_headless(engine::FrameDriver& driver, engine::Platform& platform, engine::Input& input, AutoPilot* pilot,
                 const ScriptPlayer* script, int frames) {
  const bool scripted = script != nullptr;
  std::uint64_t loads_seen = driver.engine().scene_loads();
  for (int i = 0; i < frames && !platform.quit_requested() && (!scripted || script->failure().empty()); ++i) {
    if (pilot != nullptr) {  // the bot decides whether the run goes on, so it acts before the step
      // With a script the bot plays each level the script starts; alone it plays one.
      if (scripted && driver.engine().scene_loads() != loads_seen) pilot->restart(input);
      loads_seen = driver.engine().scene_loads();
      pilot->before_frame(driver.engine(), input);
      if (pilot->finished() && !scripted) break;
    }
    driver.step(kHeadlessFrameSeconds);
  }
  return 0;
}

// The last save of a run: a run that ends with values that never reached the disk says so
// and fails, so that nobody takes the lost progress for kept.
int with_saves_checked(int status, engine::SqlitePrefs& prefs, std::ostream& err) {
  if (prefs.save_before_exit()) return status;
  const std::size_t count = prefs.unsaved_count();
  err << kGameName << ": " << count << (count == 1 ? " value" : " values") << " of this run could not be saved to '"
      << prefs.file().string() << "' (" << prefs.last_failure() << "): the progress of this run is not kept\n";
  return status != 0 ? status : 1;
}

// A run whose trace could not be written whole fails, whatever else it did.
int with_trace_checked(int status, TraceFile* trace, std::ostream& err) {
  if (trace == nullptr || trace->complete()) return status;
  err << kGameName << ": the trace file '" << trace->name().string()
      << "' could not be written: the trace of this run is incomplete\n";
  return status != 0 ? status : 1;
}

// --timings: each step of the start and when the first frame was done, printed once.
void print_timings(std::ostream& out, const char* what) {
  if (!engine::startup::enabled()) return;
  const double at = engine::startup::elapsed_ms();
  out << "start-up timings (ms since main):\n" << engine::startup::report();
  char line[96];
  std::snprintf(line, sizeof line, "%s at %.1f ms\n", what, at);
  out << line << std::flush;
}

// Every file the run will write, each against the kept files and the outputs named before it.
engine::Status refuse_outputs(const Options& options, const KeptFiles& kept) {
  KeptFiles so_far = kept;
  auto check = [&](const std::string& file, std::string_view what) -> engine::Status {
    if (file.empty()) return engine::Ok{};
    if (auto refused = refuse_kept(file, what, so_far); !refused) return refused;
    so_far.files.emplace_back(file);
    return engine::Ok{};
  };
  if (auto r = check(options.trace, "trace file"); !r) return r;
  if (auto r = check(options.record, "record file"); !r) return r;
  if (options.screenshot_at.empty()) return check(options.screenshot, "screenshot");
  for (int frame : options.screenshot_at) {
    if (auto r = check(numbered_file(options.screenshot, frame), "screenshot"); !r) return r;
  }
  return engine::Ok{};
}

}  // namespace

int run_game(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string name(kGameName);
  if (options.show_help) {
    out << usage_text();
    return 0;
  }
  if (options.show_version) {
    out << name << ' ' << WAVESHOOTER_VERSION << '\n';
    return 0;
  }
  auto fail = [&](const std::string& message) {
    err << name << ": " << message << '\n';
    return 1;
  };

  // Everything that can be refused is checked before the game starts.
  std::vector<ScriptAction> script_actions;
  if (!options.input.empty()) {
    auto loaded = load_script(options.input);
    if (!loaded) return fail(loaded.error().message);
    script_actions = std::move(loaded.value());
  }
  auto data_dir = engine::resolve_data_dir(options.data_dir, kGameName);
  if (!data_dir) return fail(data_dir.error().message);
  std::error_code ec;
  if (std::filesystem::exists(data_dir.value(), ec) && !std::filesystem::is_directory(data_dir.value(), ec)) {
    return fail("the data folder '" + data_dir.value().string() + "' is not a folder");
  }
  const auto store_file = data_dir.value() / engine::SqlitePrefs::kFileName;
  // No output of the run may land on the saved progress, the lock or the script, nor on
  // another output: every target is checked before anything is written.
  const KeptFiles kept{store_file, {data_dir.value() / DataFolderLock::kFileName, options.input}};
  if (auto refused = refuse_outputs(options, kept); !refused) return fail(refused.error().message);
  // One game per saved progress: a second one stops here, before it reads or writes anything.
  auto lock = DataFolderLock::take(data_dir.value());
  if (!lock) return fail(lock.error().message);
  std::optional<engine::startup::Timed> store_timed(std::in_place, "preferences store");
  auto prefs = engine::SqlitePrefs::open(store_file);
  store_timed.reset();
  if (!prefs) return fail(prefs.error().message);
  std::unique_ptr<TraceFile> trace;
  if (!options.trace.empty()) {
    auto opened = TraceFile::open(options.trace, kept);
    if (!opened) return fail(opened.error().message);
    trace = std::move(opened.value());
  }
  std::unique_ptr<ScriptRecorder> recorder;
  if (!options.record.empty()) {
    KeptFiles kept_from_record = kept;
    kept_from_record.files.push_back(options.trace);
    auto opened = ScriptRecorder::open(options.record, kept_from_record);
    if (!opened) return fail(opened.error().message);
    recorder = std::move(opened.value());
  }

  std::optional<engine::startup::Timed> setup_timed(std::in_place, "engine and ads set-up");
  engine::Input input;
  std::unique_ptr<engine::Platform> platform;
  if (options.headless || !options.screenshot.empty()) {
    platform = std::make_unique<engine::RecordingPlatform>(options.platform);  // a headless run opens no browser
  } else {
    platform = std::make_unique<engine::SystemPlatform>(options.platform);
  }
  engine::Mixer mixer;
  mixer.set_muted(options.mute);
  mixer.set_recording(trace != nullptr);  // only the trace reads the record
  const engine::Engine* traced_engine = nullptr;
#if defined(__EMSCRIPTEN__)
  // In the browser every commit is also written out to the page's storage.
  web::PersistingPrefs persisting_prefs(*prefs.value());
  engine::PrefsStore& saved_store = persisting_prefs;
#else
  engine::PrefsStore& saved_store = *prefs.value();
#endif
  TracingPrefs tracing_prefs(saved_store, &traced_engine);
  engine::PrefsStore* store = trace ? static_cast<engine::PrefsStore*>(&tracing_prefs) : &saved_store;
  const bool draws_frames = !options.headless && options.soak == 0;  // a window or a screenshot run
  engine::Engine engine(
      engine::EngineServices{&input, store, platform.get(), &mixer, data_dir.value().string(), draws_frames});
  engine.add_system(std::make_unique<engine::InputLatch>(input));
  engine::FrameDriver driver(engine);
  traced_engine = &engine;
  const auto seed = options.seed.value_or(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine.random().reseed(seed);
  // Runs without a window count the ads' time in frames, so that they replay exactly.
  install_ads(engine, driver, *platform, mixer,
              {.profile = options.ads,
               .seed = seed,
               .manual_time = options.headless || !options.screenshot.empty() || options.soak > 0,
               .muted = options.mute});
  game::register_scenes(engine);

  // What the menu would have done: the chosen level and the equipped weapon.
  if (options.level) menucode::level_no = *options.level;
  if (options.weapon) store->write_int(game::keys::kSelectWeapon, *options.weapon);
  {
    // A notched phone held in landscape has its notch and rounded corners on the long sides.
    const float inset = static_cast<float>(options.safe_area_percent) / 100.0f;
    engine::Canvas::set_safe_area({inset, 0.0f, inset, 0.0f});
  }
  // The game opens on the menu; a chosen level or weapon, or the bot, jumps into the level.
  const bool into_level = options.level || options.weapon || (options.autoplay && options.input.empty());
  const int first_scene = into_level ? game::kLevelSceneIndex : game::kMenuSceneIndex;
  setup_timed.reset();
  auto load_first_scene = [&] {
    const engine::startup::Timed timed("scene build");
    engine.load_scene(first_scene);
  };

  if (options.soak > 0) {
    add_app_hooks(driver, mixer, true, trace.get());
    return with_trace_checked(
        run_soak(SoakRun{driver, input, *platform}, options.soak, options.frames, options.level.value_or(0), out),
        trace.get(), err);
  }
  if (options.headless) {
    load_first_scene();
    ScriptPlayer player(std::move(script_actions), options.input.string());
    if (!options.input.empty()) {
      driver.before_frame([&player, &input](engine::Engine& e, double seconds) {
        player.apply_due(e.clock().unscaled_time_ticks() + engine::seconds_to_ticks(seconds), e, input);
      });
    }
    add_app_hooks(driver, mixer, true, trace.get());
    AutoPilot pilot;
    if (trace) trace->after_frame(engine, mixer);
    const int status = run_headless(driver, *platform, input, options.autoplay ? &pilot : nullptr,
                                    options.input.empty() ? nullptr : &player, options.frames);
    const std::string script_failure = player.failure_at_end(engine.clock().unscaled_time_ticks());
    if (!script_failure.empty()) return with_trace_checked(fail(script_failure), trace.get(), err);
    if (options.autoplay && options.input.empty()) {
      out << "autoplay: level " << menucode::level_no << " "
          << (pilot.finished() ? (pilot.cleared() ? "finished (cleared)" : "finished (failed)") : "still running")
          << " after " << engine.clock().time_seconds() << " s of game time\n";
    }
    return with_trace_checked(with_saves_checked(status, *prefs.value(), err), trace.get(), err);
  }
  if (!options.screenshot.empty()) {
    load_first_scene();
    // A scripted or bot play, looked at frame by frame: the same hooks as a headless run.
    ScriptPlayer player(std::move(script_actions), options.input.string());
    if (!options.input.empty()) {
      driver.before_frame([&player, &input](engine::Engine& e, double seconds) {
        player.apply_due(e.clock().unscaled_time_ticks() + engine::seconds_to_ticks(seconds), e, input);
      });
    }
    add_app_hooks(driver, mixer, true, trace.get());
    AutoPilot pilot;
    ScreenshotRun run{options.frames, options.width, options.height, options.screenshot, options.screenshot_at, {}};
    run.first_frame_rendered = [&out] { print_timings(out, "first frame rendered"); };
    // Once the bot is done, the picture waits for the result screen to settle (its stars
    // filled), a second and a half. A script line that cannot be played ends the run.
    int settle = 90;
    run.before_frame = [&pilot, &engine, &input, &player, &options, settle]() mutable {
      if (!player.failure().empty()) return false;
      if (!options.autoplay) return true;
      pilot.before_frame(engine, input);
      return !pilot.finished() || settle-- > 0;
    };
    if (auto shot = render_screenshots(driver, run); !shot) return fail(shot.error().message);
    const std::string script_failure = player.failure_at_end(engine.clock().unscaled_time_ticks());
    if (!script_failure.empty()) return with_trace_checked(fail(script_failure), trace.get(), err);
    return with_trace_checked(with_saves_checked(0, *prefs.value(), err), trace.get(), err);
  }
  DesktopShell shell;
  // The settings screen's window choices, unless the command line asked otherwise.
  const game::settings::Values stored = game::settings::read(*store);
  const bool fullscreen = starts_fullscreen(options.window_mode_given, options.fullscreen, *store);
  ShellSettings settings{name,
                         options.width,
                         options.height,
                         fullscreen,
                         options.fps_cap == 60 ? stored.frame_cap : options.fps_cap,
                         data_dir.value(),
                         kept};
  if (auto opened = shell.open(settings); !opened) return fail(opened.error().message);
  std::unique_ptr<engine::SdlAudioDevice> audio_device;
  if (!options.mute) {
    auto opened_audio = engine::SdlAudioDevice::open(mixer);
    if (opened_audio) {
      audio_device = std::move(opened_audio.value());
    } else {
      engine::log::warning(opened_audio.error().message + "; playing without sound");
    }
  }
  add_app_hooks(driver, mixer, audio_device == nullptr, trace.get());
#if defined(__EMSCRIPTEN__)
  // A hidden page may never run again (the phone closes it): the game pauses, and what it has
  // saved, with any value still waiting for its retry, goes to the browser's storage now.
  web::watch_page_lifecycle({.hidden =
                                 [&shell, store] {
                                   shell.to_background(true);
                                   if (store->unsaved_count() > 0) store->retry_unsaved();
                                   web::keep_data_dir_now();
                                 },
                             .shown = [&shell] { shell.to_background(false); }});
#endif
  load_first_scene();
  shell.run(DesktopShell::Play{driver, input, *platform, audio_device.get(), recorder.get(),
                               [&out] { print_timings(out, "first frame presented"); }});
  return with_trace_checked(with_saves_checked(0, *prefs.value(), err), trace.get(), err);
}

}  // namespace app
