#pragma once
// The engine: owns the active scene, the clock, the random source, the delayed-call queue, the
// sequence runner and the engine systems, and runs frames.
//
// Main thread only: the thread that made the engine is the one thread that may touch scenes,
// objects and components (debug builds assert it). Other threads hand work over through the
// MainThreadQueue engine system.
//
// Services that live in other engine modules (input, preferences, platform) are owned by the
// app or the test and lent to the engine; it only hands them to components.

#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Input;
class Mixer;
class PrefsStore;
class Platform;

// Builds a scene's objects. The scene is empty when the builder is called; every component
// it creates awakes after the builder returns.
using SceneBuilder = std::function<void(Scene&)>;

// The services lent to the engine; each must outlive it.
struct EngineServices {
  Input* input = nullptr;
  PrefsStore* prefs = nullptr;
  Platform* platform = nullptr;
  Mixer* audio = nullptr;  // optional: without it every audio source is silent
  // Optional: the folder where engine modules keep what they derive once and reuse (baked
  // navigation meshes); empty: nothing is kept.
  std::string data_folder{};
  // Whether frames are drawn (a window or a screenshot run): modules then prepare ahead what
  // drawing needs (surface pixels). Off, nothing is made that only a picture would use.
  bool draws_frames = false;
};

// The queue of delayed calls, in due-time order (ties in the order they were scheduled).
class CallScheduler {
 public:
  void schedule(Component& target, Component::Method method, Ticks due_ticks, std::int64_t frame);
  // Runs every call that is due at `now` and was scheduled before frame `frame`.
  void run_due(Ticks now, std::int64_t frame);
  // Forgets calls whose component has gone.
  void drop_dead();
  std::size_t pending_count() const { return heap_.size(); }

 private:
  struct Entry {
    Ticks due_ticks;
    std::uint64_t order;
    std::int64_t scheduled_frame;
    Handle<Component> target;
    Component::Method method;
  };
  static bool later(const Entry& a, const Entry& b);
  std::vector<Entry> heap_;
  std::uint64_t next_order_ = 0;
};

// Resumes the suspended sequences of every component, in the order they were started.
class SequenceRunner {
 public:
  void add(Component& owner, std::uint64_t id);
  void resume_due(std::int64_t frame, Ticks now);
  // Resumes the sequences waiting for `finished` at once.
  void resume_waiters(std::vector<SequenceRef> waiters);
  void drop_dead();
  std::size_t suspended_count() const { return entries_.size(); }

 private:
  struct Entry {
    Handle<Component> owner;
    std::uint64_t id;
  };
  void step(Component& owner, detail::RunningSequence& sequence);
  std::vector<Entry> entries_;
};

class Engine {
 public:
  explicit Engine(EngineServices services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  // The lent services; asking for one that was not lent is a programming error.
  Input& input() const;
  PrefsStore& prefs() const;
  Platform& platform() const;
  Mixer* audio_or_null() const { return services_.audio; }
  const std::string& data_folder() const { return services_.data_folder; }
  bool draws_frames() const { return services_.draws_frames; }

  // True on the thread that made the engine, the only one that may touch the game's objects.
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  // --- engine systems: they live as long as the engine, whatever scene is loaded ---
  // Adds a system; its frame_begin() runs in every frame from the next one on, after the
  // systems added before it. One system per type.
  template <class T>
  T& add_system(std::unique_ptr<T> system) {
    static_assert(std::is_base_of_v<EngineSystem, T>, "add_system<T>: T must derive from engine::EngineSystem");
    assert(system_index_.count(std::type_index(typeid(T))) == 0 && "add_system: this engine already has one");
    T& ref = *system;
    systems_.push_back(std::move(system));
    system_index_[std::type_index(typeid(T))] = &ref;
    return ref;
  }
  // The system of type T, or nullptr.
  template <class T>
  T* system() const {
    auto it = system_index_.find(std::type_index(typeid(T)));
    return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Registers the builder of the scene with this build index. [Limit: >= 0]
  void register_scene(int build_index, std::string name, SceneBuilder builder);
  bool has_scene(int build_index) const { return scenes_.count(build_index) != 0; }
  // Loads the scene with this build index: at the end of the current frame, or at once when
  // no frame is running. Removals already asked for happen first. Every object of the
  // current scene goes, with its pending calls and sequences, except the objects kept across
  // loads: they keep their calls and sequences, and move their scene-system registrations
  // (Component::on_scene_handover) before the new scene is built. An unknown index logs an
  // error and keeps the current scene.
  void load_scene(int build_index);
  // The active scene, or nullptr before the first load.
  Scene* scene() const { return scene_.get(); }
  // How many scenes have been loaded so far (a reload of the same index counts).
  std::uint64_t scene_loads() const { return scene_loads_; }
  // The build index of the active scene, or -1.
  int active_build_index() const { return scene_ ? scene_->build_index() : -1; }

  // The frame order (its one home; hosts step frames through a FrameDriver, whose hooks run
  // before 1 and after 9). Runs one frame that lasted `real_seconds`:
  //   1. the clock advances (real time x time scale);
  //   2. each engine system's frame_begin(), in the order they were added: the input latches
  //      the events that came since the last frame, the MainThreadQueue runs the work other
  //      threads posted (the ad SDKs' callbacks). This phase runs even without a scene.
  //   3. start() of components that have awoken but not started (also those spawned by a start),
  //      then each scene system's frame_begin() (the UI's button and slider events);
  //   4. each fixed step due: fixed_update() of every component, then each scene system's
  //      fixed_step() (physics step, contact and trigger callbacks);
  //   5. update() of every component, then each scene system's frame_update();
  //   6. due delayed calls (in due order), then due sequence resumptions;
  //   7. late_update() of every component;
  //   8. the render callback;
  //   9. deferred removals, then a requested scene load.
  // Components are called in creation order within each phase.
  void run_frame(double real_seconds);
  bool in_frame() const { return in_frame_; }

  // The size of the screen (window) the game is shown on. [Units: px] [Default: 1280 x 720]
  int screen_width() const { return screen_width_; }
  int screen_height() const { return screen_height_; }
  void set_screen_size(int width, int height) {
    screen_width_ = width > 0 ? width : 1;
    screen_height_ = height > 0 ? height : 1;
  }

  // Called in phase 8 with the active scene.
  void set_render_callback(std::function<void(Scene&)> render) { render_ = std::move(render); }

  CallScheduler& calls() { return calls_; }
  SequenceRunner& sequences() { return sequences_; }
  std::uint64_t next_sequence_id() { return ++last_sequence_id_; }

 private:
  void load_now(int build_index);

  EngineServices services_;
  Clock clock_;
  Random random_;
  CallScheduler calls_;
  SequenceRunner sequences_;
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, SceneEntry> scenes_;
  std::unique_ptr<Scene> scene_;
  int requested_load_ = -1;
  std::uint64_t scene_loads_ = 0;
  bool in_frame_ = false;
  int screen_width_ = 1280;
  int screen_height_ = 720;
  bool loading_ = false;
  std::uint64_t last_sequence_id_ = 0;
  std::function<void(Scene&)> render_;
  std::thread::id main_thread_ = std::this_thread::get_id();
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> system_index_;
};

}  // namespace engine
