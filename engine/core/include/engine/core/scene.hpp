#pragma once
// A scene owns its objects (and through them every component), its scene systems and the
// order in which its components were created, which is the order they are called in.
//
// Structural changes are deferred: destroy() marks an object or component and the removal
// happens at the end of the frame (flush_removals), so nothing a frame phase iterates over
// goes away under it.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene_system.hpp"
#include "engine/core/template.hpp"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, int build_index, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  int build_index() const { return build_index_; }
  const std::string& name() const { return name_; }

  // A new empty object, active, at the origin of its parent (nullptr: a root object).
  Object& create_object(std::string name, Object* parent = nullptr);
  // Runs `tmpl` on a fresh root placed at `position` and `rotation` (world), then awakes the
  // tree. Components spawned during a frame start in the next frame.
  Object& instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation);

  // Removal at the end of the frame: the object with its children and components, or one
  // component. Handles read as empty after that. Asking twice is harmless. From the moment
  // it is asked for, the removed part shows in no lookup and takes no part in physics.
  void destroy(Object& object);
  void destroy(Component& component);
  // Carries out the removals asked for so far (the engine calls this at the end of a frame).
  void flush_removals();

  // Keeps a root object (and its tree, components, delayed calls and sequences) when another
  // scene is loaded.
  void keep_across_loads(Object& root);

  // --- lookups among the objects active in the hierarchy ---
  // The one (first created) T on an active object, or nullptr.
  template <class T>
  T* find_first() const {
    for (Component* c : components_) {
      if (c->removal_requested_ || !c->object().active_in_hierarchy()) continue;
      if (auto* typed = dynamic_cast<T*>(c)) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> found;
    for (Component* c : components_) {
      if (c->removal_requested_ || !c->object().active_in_hierarchy()) continue;
      if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
    }
    return found;
  }
  // The first active object with this tag, or nullptr.
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  // The first object (active or not) with this name, searching every tree.
  Object* find_object(std::string_view name) const;

  std::size_t root_count() const { return roots_.size(); }
  Object& root(std::size_t index) const { return *roots_[index]; }
  std::size_t component_count() const { return components_.size(); }

  // --- scene systems ---
  template <class T>
  T& add_system(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    system_index_[std::type_index(typeid(T))] = &ref;
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = system_index_.find(std::type_index(typeid(T)));
    return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // While a BuildScope lives, new components wait to awake until the outermost scope ends,
  // so that builders can set fields and wire references first.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // --- frame phases, called by the engine in the order written on Engine::run_frame ---
  void run_starts();
  void run_frame_begin();
  void run_fixed_step();
  void run_updates();
  void run_late_updates();

 private:
  friend class Object;
  friend class Engine;

  void register_component(Component& component);
  // Flags the object's tree and its components as going and queues it for the end of the frame.
  void mark_for_removal(Object& object);
  void wake(Component& component);
  void wake_tree(Object& object);
  void flush_pending_awakes();
  std::unique_ptr<Object> take_root(Object& root);
  void adopt_root(std::unique_ptr<Object> root);
  // Moves the survivors into `next`, with their components in creation order.
  void hand_over_survivors(Scene& next);
  void destroy_everything();

  Engine* engine_;
  int build_index_;
  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;     // creation order; the call order
  std::vector<Component*> pending_start_;  // awoken, not started yet
  std::vector<Handle<Component>> pending_awake_;
  std::vector<Handle<Object>> pending_object_removals_;
  std::vector<Handle<Component>> pending_component_removals_;
  int build_depth_ = 0;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> system_index_;
};

}  // namespace engine
