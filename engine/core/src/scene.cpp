#include "engine/core/scene.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.hpp"

namespace engine {

Scene::Scene(Engine& engine, int build_index, std::string name)
    : engine_(&engine), build_index_(build_index), name_(std::move(name)) {}

Scene::~Scene() { destroy_everything(); }

Object& Scene::create_object(std::string name, Object* parent) {
  assert(engine_->on_main_thread() && "create_object: scenes are touched on the main thread only");
  assert((parent == nullptr || &parent->scene() == this) && "create_object: the parent belongs to another scene");
  std::unique_ptr<Object> object(new Object(*this, std::move(name)));
  Object& ref = *object;
  if (parent == nullptr) {
    roots_.push_back(std::move(object));
  } else {
    ref.parent_ = parent;
    // Copied directly, without refresh_active_in_hierarchy, because a new object has no components
    // or children to wake yet.
    ref.active_in_hierarchy_ = parent->active_in_hierarchy_;
    parent->children_.push_back(std::move(object));
    if (parent->removal_pending_) mark_for_removal(ref);  // it goes with its parent
  }
  return ref;
}

Object& Scene::instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation) {
  assert(tmpl && "instantiate: the template has no builder");
  // Holds back awake until the builder has finished, so that a component waking up finds its whole
  // tree in place. Outside any other scope, the awakes have run by the time the caller gets the
  // root.
  BuildScope scope(*this);
  Object& root = create_object(tmpl.name);
  root.set_local_position(position);
  root.set_local_rotation(rotation);
  tmpl.build(root);
  return root;
}

// The object stays valid until the next flush_removals, and asking twice has no further effect.
void Scene::destroy(Object& object) {
  assert(&object.scene() == this && "destroy: the object belongs to another scene");
  if (object.removal_pending_) return;
  mark_for_removal(object);
}

void Scene::mark_for_removal(Object& object) {
  // Every object of the tree is queued, so that one moved out of it before the end of the
  // frame still goes; those still in the tree go with their parent.
  object.for_each_in_tree([this](Object& each) {
    if (each.removal_pending_) return;
    each.removal_pending_ = true;
    // With this set, a later destroy of one of these components returns early and does not queue
    // it a second time.
    for (auto& c : each.components_) c->removal_requested_ = true;
    pending_object_removals_.push_back(each.handle());
  });
}

void Scene::destroy(Component& component) {
  assert(&component.scene() == this && "destroy: the component belongs to another scene");
  if (component.removing_ || component.removal_requested_) return;
  component.removal_requested_ = true;
  pending_component_removals_.push_back(component.handle());
}

void Scene::flush_removals() {
  // on_destroy handlers may ask for more removals: repeat until nothing is pending.
  while (!pending_object_removals_.empty() || !pending_component_removals_.empty()) {
    const auto objects = std::exchange(pending_object_removals_, {});
    const auto components = std::exchange(pending_component_removals_, {});

    for (const Handle<Object>& h : objects) {
      if (Object* o = h.get()) {
        o->for_each_in_tree([](Object& each) {
          each.removal_pending_ = true;
          for (auto& c : each.components_) c->removing_ = c->removal_requested_ = true;
        });
      }
    }
    for (const Handle<Component>& h : components) {
      if (Component* c = h.get()) c->removing_ = c->removal_requested_ = true;
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c->removing_ && !c->destroy_notified_) {
        c->destroy_notified_ = true;
        c->on_destroy();
      }
    }
    std::erase_if(components_, [](const Component* c) { return c->removing_; });
    for (PhaseMembers* list : {&fixed_phase_, &update_phase_, &late_phase_}) {
      std::erase_if(list->members, [](const Component* c) { return c->removing_; });
    }
    unindex_removed();
    std::erase_if(pending_start_, [](const Component* c) { return c->removing_; });

    for (const Handle<Component>& h : components) {
      Component* c = h.get();
      if (c == nullptr || c->object_->removal_pending_) continue;  // goes with its object
      auto& owned = c->object_->components_;
      std::erase_if(owned, [c](const auto& p) { return p.get() == c; });
    }
    for (const Handle<Object>& h : objects) {
      Object* o = h.get();
      if (o == nullptr) continue;                                           // already gone with an ancestor
      if (o->parent_ != nullptr && o->parent_->removal_pending_) continue;  // goes with its parent
      if (o->parent_ == nullptr) {
        take_root(*o).reset();
      } else {
        auto& siblings = o->parent_->children_;
        std::erase_if(siblings, [o](const auto& p) { return p.get() == o; });
      }
    }
  }
}

void Scene::keep_across_loads(Object& root) {
  assert(engine_->on_main_thread() && "keep_across_loads: scenes are touched on the main thread only");
  assert(root.parent_ == nullptr && "keep_across_loads: only a root object can be kept across scene loads");
  // Covers the whole tree below the root. hand_over_survivors looks at roots only, so the flag has
  // no effect while the object has a parent.
  root.survives_loads_ = true;
}

Object* Scene::find_with_tag(std::string_view tag) const {
  for (const auto& r : roots_) {
    Object* found = nullptr;
    r->for_each_in_tree([&](Object& o) {
      // The walk goes on after a match, so the null test is what keeps the first one.
      if (found == nullptr && o.active_in_hierarchy_ && !o.removal_pending_ && o.tag_ == tag) found = &o;
    });
    if (found != nullptr) return found;
  }
  return nullptr;
}

std::vector<Object*> Scene::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> found;
  for (const auto& r : roots_) {
    r->for_each_in_tree([&](Object& o) {
      if (o.active_in_hierarchy_ && !o.removal_pending_ && o.tag_ == tag) found.push_back(&o);
    });
  }
  return found;
}

Object* Scene::find_object(std::string_view name) const {
  for (const auto& r : roots_) {
    Object* found = nullptr;
    r->for_each_in_tree([&](Object& o) {
      // Unlike the tag searches, this also finds inactive objects and those waiting for removal.
      if (found == nullptr && o.name_ == name) found = &o;
    });
    if (found != nullptr) return found;
  }
  return nullptr;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.build_depth_; }

Scene::BuildScope::~BuildScope() {
  // Only the outermost scope wakes components. Example: instantiate called inside a scene's
  // builder takes the depth from 1 to 2 and back to 1, so its awakes wait until the builder is
  // done.
  if (--scene_.build_depth_ == 0) scene_.flush_pending_awakes();
}

void Scene::index_component(Component& component) {
  for (auto& [type, cls] : class_index_) {
    // A component joins each class list whose test accepts it, so it can be in several.
    if (cls.is(&component)) cls.members.push_back(&component);
  }
}

void Scene::unindex_removed() {
  for (auto& [type, cls] : class_index_) std::erase_if(cls.members, [](const Component* c) { return c->removing_; });
}

void Scene::register_component(Component& component) {
  if (component.object_->removal_pending_) component.removal_requested_ = true;
  components_.push_back(&component);
  // It joins the three phases untested; run_phase later drops it from those it makes no use of. If
  // a list is stale the entry does no harm, as the rebuild clears it first.
  for (PhaseMembers* list : {&fixed_phase_, &update_phase_, &late_phase_}) list->members.push_back(&component);
  index_component(component);
  if (component.object_->active_in_hierarchy_) wake(component);
}

void Scene::wake(Component& component) {
  if (component.awoken_ || component.removing_) return;
  if (build_depth_ > 0) {
    // awoken_ stays false here, so a component whose object is switched off and on during the
    // build can be queued twice; the test above ignores the second entry.
    pending_awake_.push_back(component.handle());
    return;
  }
  component.awoken_ = true;
  pending_start_.push_back(&component);  // start in the order of waking, even when awake spawns
  component.awake();
}

void Scene::flush_pending_awakes() {
  while (!pending_awake_.empty()) {
    const auto batch = std::exchange(pending_awake_, {});
    for (const Handle<Component>& h : batch) {
      Component* c = h.get();
      // An object deactivated since the queuing is passed over. refresh_active_in_hierarchy wakes
      // its components when it becomes active again.
      if (c != nullptr && c->object_->active_in_hierarchy_) wake(*c);
    }
  }
}

// Hands ownership to the caller, so dropping the result destroys the whole tree. The lists of
// components are not touched and must be dealt with separately.
std::unique_ptr<Object> Scene::take_root(Object& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&root](const auto& p) { return p.get() == &root; });
  assert(it != roots_.end() && "take_root: not a root of this scene");
  std::unique_ptr<Object> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::adopt_root(std::unique_ptr<Object> root) {
  root->parent_ = nullptr;
  root->world_moved();
  roots_.push_back(std::move(root));
}

void Scene::hand_over_survivors(Scene& next) {
  std::vector<std::unique_ptr<Object>> kept;
  for (auto& r : roots_) {
    // The move leaves a null entry in roots_, which is erased after the loop, as erasing here
    // would upset the iteration.
    if (r->survives_loads_ && !r->removal_pending_) kept.push_back(std::move(r));
  }
  std::erase_if(roots_, [](const auto& p) { return p == nullptr; });
  if (kept.empty()) return;

  // Finds the root by climbing, since components_ is flat and doesn't show which tree an entry
  // belongs to.
  auto belongs_to_kept = [&](const Component* c) {
    const Object* root = c->object_;
    while (root->parent_ != nullptr) root = root->parent_;
    return std::any_of(kept.begin(), kept.end(), [root](const auto& k) { return k.get() == root; });
  };
  for (Component* c : components_) {
    if (belongs_to_kept(c)) next.components_.push_back(c);
  }
  // Survivors that have not started yet keep their place in the queue and start in the next scene.
  for (Component* c : pending_start_) {
    if (belongs_to_kept(c)) next.pending_start_.push_back(c);
  }
  std::erase_if(components_, belongs_to_kept);
  std::erase_if(pending_start_, belongs_to_kept);
  class_index_.clear();  // both scenes rebuild theirs at their next lookups
  next.class_index_.clear();
  // The phase lists hold raw pointers as well. Without the rebuild, this scene would keep entries
  // for components it no longer has, and the next would never call the survivors.
  phase_members_changed();
  next.phase_members_changed();
  for (auto& k : kept) {
    k->for_each_in_tree([&next](Object& o) { o.scene_ = &next; });
    next.adopt_root(std::move(k));
  }
  // Every survivor is in place before the first one moves its registrations, so that a
  // component can find its partners in the new scene. Index loop: a handover may add.
  for (std::size_t i = 0; i < next.components_.size(); ++i) {
    // The old scene and its systems still exist during these calls; Engine::load_now destroys them
    // only after this method returns.
    Component* c = next.components_[i];
    if (c->awoken_ && !c->removing_) c->on_scene_handover(*this);
  }
}

void Scene::destroy_everything() {
  // Marking first makes wake refuse these components, whatever the on_destroy handlers do.
  for (Component* c : components_) c->removing_ = c->removal_requested_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // Skips components that flush_removals has already notified, so on_destroy runs once for each.
    if (!c->destroy_notified_) {
      c->destroy_notified_ = true;
      c->on_destroy();
    }
  }
  // The raw pointers go before roots_, which frees the components they point to.
  components_.clear();
  phase_members_changed();
  class_index_.clear();
  pending_start_.clear();
  pending_awake_.clear();
  roots_.clear();  // objects go before the systems they may be registered with
  system_index_.clear();
  systems_.clear();
}

void Scene::run_starts() {
  std::vector<Component*> waiting;  // not enabled or not active yet: they start later
  // Repeats so that components woken by a start call also start in this run. Those that can't
  // start yet go to waiting, not back into the queue, or the loop would never end.
  while (!pending_start_.empty()) {
    const auto batch = std::exchange(pending_start_, {});
    for (Component* c : batch) {
      // The raw pointers in batch stay valid even if a start call destroys something, because
      // destroy only queues the removal.
      if (c->removing_ || c->started_) continue;
      if (!c->active_and_enabled()) {
        waiting.push_back(c);
        continue;
      }
      c->started_ = true;
      c->start();
    }
  }
  pending_start_ = std::move(waiting);
}

namespace {
inline bool gets_frame_calls(const Component* c) { return c->started() && c->active_and_enabled(); }
}  // namespace

void Scene::run_frame_begin() {
  // The size is read again each round, so a system added by an earlier one still gets this call in
  // the same frame.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frame_begin(*this);
}

Scene::PhaseMembers& Scene::phase_members(PhaseMembers& list) {
  if (list.stale) {
    list.members.clear();
    // Going through components_ restores the order of registration.
    for (Component* c : components_) {
      if ((c->unused_phases_ & list.phase) == 0) list.members.push_back(c);
    }
    list.stale = false;
  }
  return list;
}

void Scene::phase_members_changed() {  // rebuilt from components_ at the next phase
  fixed_phase_.stale = true;
  update_phase_.stale = true;
  late_phase_.stale = true;
}

template <class Call>
void Scene::run_phase(PhaseMembers& list, Call call) {
  std::vector<Component*>& members = phase_members(list).members;
  // Index loop up to the size at the start: components spawned meanwhile are appended to the
  // list, and have not started.
  bool learned = false;
  for (std::size_t i = 0, n = members.size(); i < n; ++i) {
    Component* c = members[i];
    if (c->removing_ || !gets_frame_calls(c)) continue;
    call(*c);
    learned = learned || (c->unused_phases_ & list.phase) != 0;
  }
  if (learned) {  // components that turned out to have no such call leave the list
    // Done after the loop, as erasing inside it would shift the entries and skip some. Example: a
    // component found to have no update call is called once, sets its bit, and is left out from
    // the next frame on.
    std::erase_if(members, [&list](const Component* c) { return (c->unused_phases_ & list.phase) != 0; });
  }
}

void Scene::run_fixed_step() {
  run_phase(fixed_phase_, [](Component& c) { c.fixed_update(); });
  // Systems step after the components, so they work with what fixed_update has just set.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixed_step(*this);
}

void Scene::run_updates() {
  run_phase(update_phase_, [](Component& c) { c.update(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frame_update(*this);
}

void Scene::run_late_updates() {
  run_phase(late_phase_, [](Component& c) { c.late_update(); });
}

}  // namespace engine
