/*
 * Keeps each scene's render registry: components add themselves in awake and leave in on_destroy,
 * while a scene handover moves them to the new scene's registry. Cameras and lights sit in plain
 * vectors searched on removal. Mesh renderers remember their list and slot instead, so removal
 * only blanks an entry, and the next begin or end closes the gaps.
 */
#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"

namespace engine {

RenderWorld& RenderWorld::in(Scene& scene) {
  if (RenderWorld* w = scene.system<RenderWorld>()) return *w;
  return scene.add_system(std::make_unique<RenderWorld>());
}

namespace {

// Moves a survivor's registration from the scene it left to the one it joined.
template <class T>
void move_registration(Scene& previous, Scene& next, std::vector<T*> RenderWorld::*list, T* component) {
  if (RenderWorld* old = previous.system<RenderWorld>()) std::erase(old->*list, component);
  (RenderWorld::in(next).*list).push_back(component);
}

}  // namespace

RendererList::~RendererList() {
  if (gaps_ == entries_.size()) return;  // a scene's teardown: every renderer has gone already
  // Renderers that outlive the list must forget it, or their later removal would go through a
  // dangling pointer.
  for (MeshRenderer* r : entries_) {
    if (r != nullptr) r->list_ = nullptr;
  }
}

RendererList::const_iterator RendererList::begin() const {
  close_gaps();
  return entries_.begin();
}

RendererList::const_iterator RendererList::end() const {
  close_gaps();
  return entries_.end();
}

std::size_t RendererList::size() const { return entries_.size() - gaps_; }

void RendererList::add(MeshRenderer& renderer) {
  renderer.list_ = this;
  // The raw entry count, gaps included, is the index the push below lands on; size() would be too
  // low after a removal.
  renderer.slot_ = entries_.size();
  entries_.push_back(&renderer);
}

void RendererList::remove(MeshRenderer& renderer) {
  if (renderer.list_ != this) return;
  entries_[renderer.slot_] = nullptr;
  renderer.list_ = nullptr;
  ++gaps_;
}

void RendererList::close_gaps() const {
  if (gaps_ == 0) return;
  std::erase(entries_, nullptr);
  // Entries behind a gap have shifted: with A, null, C, the slot of C goes from 2 to 1.
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->slot_ = i;
  gaps_ = 0;
}

void MeshRenderer::awake() { RenderWorld::in(scene()).renderers.add(*this); }
void MeshRenderer::on_destroy() {
  if (list_ != nullptr) list_->remove(*this);
}
void Camera::awake() { RenderWorld::in(scene()).cameras.push_back(this); }
void Camera::on_destroy() { std::erase(RenderWorld::in(scene()).cameras, this); }
void Light::awake() { RenderWorld::in(scene()).lights.push_back(this); }
void Light::on_destroy() { std::erase(RenderWorld::in(scene()).lights, this); }
void MeshRenderer::on_scene_handover(Scene&) {
  // Leaves through its own pointer, which is null if the old list has already gone.
  if (list_ != nullptr) list_->remove(*this);
  RenderWorld::in(scene()).renderers.add(*this);
}
void Camera::on_scene_handover(Scene& previous) { move_registration(previous, scene(), &RenderWorld::cameras, this); }
void Light::on_scene_handover(Scene& previous) { move_registration(previous, scene(), &RenderWorld::lights, this); }

// The first active camera marked main wins, else the first active one in registration order, else
// null.
Camera* Camera::main_of(Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : RenderWorld::in(scene).cameras) {
    if (!c->active_and_enabled()) continue;
    if (c->main) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

}  // namespace engine
