#pragma once
// Steps the engine frame by frame for whoever hosts it: the desktop window, the offscreen
// screenshot, the headless run, a browser's main-loop callback, tests and benches. What a
// host adds around the engine frame (scripted input before it, the trace after it) comes in
// as hooks, so that every host runs the same frame. step() never blocks: waiting for the
// next frame is the host's loop's business.

#include <functional>
#include <vector>

namespace engine {

class Engine;

class FrameDriver {
 public:
  // Called with the engine and the length of the frame being stepped. [Units: s]
  using Hook = std::function<void(Engine&, double seconds)>;

  explicit FrameDriver(Engine& engine) : engine_(&engine) {}

  Engine& engine() const { return *engine_; }
  // Runs before every frame, in the order added: the frame's input (a script, a bot).
  void before_frame(Hook hook) { before_.push_back(std::move(hook)); }
  // Runs after every frame, in the order added (the audio pump of a run without a sound
  // device, the trace).
  void after_frame(Hook hook) { after_.push_back(std::move(hook)); }

  // One frame that lasted `seconds`: the hooks before, Engine::run_frame, the hooks after.
  void step(double seconds);

 private:
  Engine* engine_;
  std::vector<Hook> before_;
  std::vector<Hook> after_;
};

}  // namespace engine
