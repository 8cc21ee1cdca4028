#pragma once
// A small engine for tests: in-memory preferences, scripted input, a recording platform, and
// a fixture scene built from a lambda. Frames are stepped with exact frame times through the
// same frame driver as the game's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/memory_prefs.hpp"

namespace test {

struct TestEngine {
  engine::MemoryPrefs prefs;
  engine::Input input;
  engine::RecordingPlatform platform;
  engine::Mixer mixer;      // silent: nothing pulls it unless a test mixes or sets pump_audio
  bool pump_audio = false;  // mixes each frame's worth of sound, so that voices play out
  engine::Engine engine{engine::EngineServices{&input, &prefs, &platform, &mixer}};
  engine::FrameDriver driver{engine};

  TestEngine() { engine.add_system(std::make_unique<engine::InputLatch>(input)); }

  // Registers `build` as scene `index` and loads it now.
  engine::Scene& load(std::function<void(engine::Scene&)> build, int index = 0) {
    engine.register_scene(index, "fixture" + std::to_string(index), std::move(build));
    engine.load_scene(index);
    return *engine.scene();
  }
  engine::Scene& scene() { return *engine.scene(); }
  // Runs `count` frames of `seconds` each.
  void frames(int count, double seconds = 0.1) {
    for (int i = 0; i < count; ++i) {
      driver.step(seconds);
      if (pump_audio) mix(seconds);
    }
  }
  // Pulls `seconds` of sound through the mixer, moving every voice on.
  void mix(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * engine::kAudioSampleRate + 0.5) * 2);
    mixer.mix(out.data(), static_cast<int>(out.size() / 2));
  }
  void frame(double seconds = 0.1) { frames(1, seconds); }
};

// A journal that fixture components write their calls into.
using Journal = std::vector<std::string>;

}  // namespace test
