#pragma once
// An engine system: a service that lives for the whole run, beside the scenes (the input latch,
// the queue that brings other threads' work to the main thread). The engine owns it; scene
// loads leave it alone, so it outlives every scene.

namespace engine {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Once per frame, after the clock advanced and before any component runs, in the order the
  // systems were added (phase 2 of Engine::run_frame). Runs also while no scene is loaded.
  virtual void frame_begin(Engine&) {}
};

}  // namespace engine
