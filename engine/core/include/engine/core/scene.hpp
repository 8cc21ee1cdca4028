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
#include <type_traits>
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
  // Whether any removal has been asked for since the last flush: while none has, no object or
  // component of the scene reads removal_pending().
  bool removals_pending() const { return !pending_object_removals_.empty() || !pending_component_removals_.empty(); }

  // Keeps a root object (and its tree, components, delayed calls and sequences) when another
  // scene is loaded; its components move their scene-system registrations along (drawn,
  // colliding and navigating in the new scene).
  void keep_across_loads(Object& root);

  // --- lookups among the objects active in the hierarchy ---
  // Each class looked up gets an index of its components, built by one scan the first time
  // it is asked for and kept up to date as components come and go, so a lookup costs the
  // number of T in the scene, not the number of components. A partner that is looked up
  // again and again is better held in a Partner<T> (engine/core/partner.hpp).

  // Whether `c` is seen by lookups: on an object active in the hierarchy, and not being
  // removed. The one rule every lookup applies.
  static bool in_lookups(const Component& c) {
    return !c.removing_ && !c.removal_requested_ && c.object().active_in_hierarchy();
  }

  // The one (first created) T on an active object, or nullptr.
  template <class T>
  T* find_first() const {
    for (Component* c : of_class<T>()) {
      if (in_lookups(*c)) return as<T>(c);
    }
    return nullptr;
  }
  // Every T on an active object, in creation order.
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> found;
    for (Component* c : of_class<T>()) {
      if (in_lookups(*c)) found.push_back(as<T>(c));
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

  // The components of this scene that are a T, in creation order, whatever their state.
  template <class T>
  const std::vector<Component*>& of_class() const {
    auto [it, added] = class_index_.try_emplace(std::type_index(typeid(T)));
    if (added) {
      it->second.is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
      for (Component* c : components_) {
        if (it->second.is(c)) it->second.members.push_back(c);
      }
    }
    return it->second.members;
  }
  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);  // an interface a component implements
    }
  }
  // Keeps the class index in step with components_ (after an append, after removals).
  void index_component(Component& component);
  void unindex_removed();

  void register_component(Component& component);
  // Flags the object's tree and its components as going and queues it for the end of the frame.
  void mark_for_removal(Object& object);
  void wake(Component& component);
  void wake_tree(Object& object);
  void flush_pending_awakes();
  std::unique_ptr<Object> take_root(Object& root);
  void adopt_root(std::unique_ptr<Object> root);
  // Moves the survivors into `next`, with their components in creation order, then lets each
  // awoken one move its registrations (Component::on_scene_handover).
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
  struct ClassMembers {
    bool (*is)(const Component*) = nullptr;
    std::vector<Component*> members;  // creation order
  };
  mutable std::unordered_map<std::type_index, ClassMembers> class_index_;  // filled by the lookups

  // The components called in one frame phase: those that override it, in creation order.
  // New components are appended, removed ones erased, and those whose first call showed that
  // they do not override the phase leave at its end; after a handover the list is rebuilt.
  struct PhaseMembers {
    unsigned char phase = 0;  // Component::k...Phase
    bool stale = true;
    std::vector<Component*> members;
  };
  PhaseMembers& phase_members(PhaseMembers& list);
  void phase_members_changed();
  template <class Call>
  void run_phase(PhaseMembers& list, Call call);
  PhaseMembers fixed_phase_{Component::kFixedUpdatePhase, true, {}};
  PhaseMembers update_phase_{Component::kUpdatePhase, true, {}};
  PhaseMembers late_phase_{Component::kLateUpdatePhase, true, {}};
};

}  // namespace engine
