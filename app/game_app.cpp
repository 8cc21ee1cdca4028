#include "game_app.hpp"

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

#include "desktop_shell.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/sdl_audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/sqlite_prefs.hpp"
#include "game/content/scenes.hpp"

#ifndef WAVESHOOTER_VERSION
#define WAVESHOOTER_VERSION "0.0.0"
#endif

namespace app {
namespace {

int run_headless(engine::Engine& engine, engine::Input& input, engine::Platform& platform, engine::Mixer& mixer,
                 int frames) {
  // No device pulls the mix: pump one frame's worth of audio per frame so that sounds end
  // on time and "is playing" stays true to the game's clock.
  constexpr int kAudioFramesPerFrame = static_cast<int>(engine::kAudioSampleRate * kHeadlessFrameSeconds);
  std::vector<float> scratch(2 * kAudioFramesPerFrame);
  for (int i = 0; i < frames && !platform.quit_requested(); ++i) {
    input.begin_frame();
    engine.run_frame(kHeadlessFrameSeconds);
    mixer.mix(scratch.data(), kAudioFramesPerFrame);
  }
  return 0;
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

  auto data_dir = engine::resolve_data_dir(options.data_dir, kGameName);
  if (!data_dir) {
    err << name << ": " << data_dir.error().message << '\n';
    return 1;
  }
  std::error_code ec;
  if (std::filesystem::exists(data_dir.value(), ec) && !std::filesystem::is_directory(data_dir.value(), ec)) {
    err << name << ": the data folder '" << data_dir.value().string() << "' is not a folder\n";
    return 1;
  }
  auto prefs = engine::SqlitePrefs::open(data_dir.value() / engine::SqlitePrefs::kFileName);
  if (!prefs) {
    err << name << ": " << prefs.error().message << '\n';
    return 1;
  }

  engine::Input input;
  std::unique_ptr<engine::Platform> platform;
  if (options.headless || !options.screenshot.empty()) {
    platform = std::make_unique<engine::RecordingPlatform>(options.platform);  // a headless run opens no browser
  } else {
    platform = std::make_unique<engine::DesktopPlatform>(options.platform);
  }
  engine::Mixer mixer;
  mixer.set_muted(options.mute);
  mixer.set_recording(false);  // nobody reads the record in a real run
  engine::Engine engine(engine::EngineServices{&input, prefs.value().get(), platform.get(), &mixer});
  const auto seed = options.seed.value_or(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine.random().reseed(seed);
  game::register_scenes(engine);

  if (options.headless) {
    engine.load_scene(game::kMenuSceneIndex);
    return run_headless(engine, input, *platform, mixer, options.frames);
  }
  if (!options.screenshot.empty()) {
    engine.load_scene(game::kMenuSceneIndex);
    if (auto shot = render_screenshot(engine, input, options.frames, options.width, options.height, options.screenshot);
        !shot) {
      err << name << ": " << shot.error().message << '\n';
      return 1;
    }
    return 0;
  }
  DesktopShell shell;
  ShellSettings settings{name, options.width, options.height, options.fullscreen, options.fps_cap, data_dir.value()};
  if (auto opened = shell.open(settings); !opened) {
    err << name << ": " << opened.error().message << '\n';
    return 1;
  }
  std::unique_ptr<engine::SdlAudioDevice> audio_device;
  if (!options.mute) {
    auto opened_audio = engine::SdlAudioDevice::open(mixer);
    if (opened_audio) {
      audio_device = std::move(opened_audio.value());
    } else {
      engine::log::warning(opened_audio.error().message + "; playing without sound");
    }
  }
  engine.load_scene(game::kMenuSceneIndex);
  shell.run(engine, input, *platform, audio_device.get());
  return 0;
}

}  // namespace app
